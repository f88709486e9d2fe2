#include "minisign_tool.h"

#include <gtest/gtest.h>

namespace trevanquil::test {

MinisignKeyFiles make_minisign_keys(const TempDir& dir, const std::string& name) {
  MinisignKeyFiles keys{dir / (name + ".pub"), dir / (name + ".key")};
  const auto made = run_process({"minisign", "-G", "-W", "-p", keys.public_file, "-s", keys.secret_file});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return keys;
}

std::string minisign_sign(const TempDir& dir, const MinisignKeyFiles& key, const std::string& file, bool legacy,
                          const std::string& trusted_comment) {
  std::vector<std::string> argv{"minisign",          "-S", "-s",           key.secret_file, "-m", file, "-x",
                                dir / "out.minisig", "-t", trusted_comment};
  if (legacy) argv.push_back("-l");
  const auto signed_run = run_process(argv);
  EXPECT_EQ(signed_run.exit_code, 0) << signed_run.err;
  return read_file(dir / "out.minisig");
}

}  // namespace trevanquil::test
