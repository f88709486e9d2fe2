#pragma once
// Keys and signatures made by Debian's minisign tool, for the tests that check them.

#include <string>

#include "support/test_support.h"

namespace trevanquil::test {

struct MinisignKeyFiles {
  std::string public_file;
  std::string secret_file;
};

// A new key pair without a password, as <dir>/<name>.pub and <dir>/<name>.key.
MinisignKeyFiles make_minisign_keys(const TempDir& dir, const std::string& name);

// The .minisig text for `file`; `legacy` signs the file itself instead of its hash.
std::string minisign_sign(const TempDir& dir, const MinisignKeyFiles& key, const std::string& file, bool legacy,
                          const std::string& trusted_comment = "timestamp:1700000000\tfile:package");

}  // namespace trevanquil::test
