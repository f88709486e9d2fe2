#pragma once
// The release server's update manifest: the newest version, its notes and date, and per
// platform ("linux-x86_64", ...) the package's address and its minisign signature (the
// signature file's text, Base64-encoded).

#include <map>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct UpdatePackage {
  std::string url;
  std::string signature;  // Base64 of the .minisig file; empty when the entry has none
};

struct UpdateManifest {
  std::string version;
  Json notes;        // a text, or texts by language code; null when absent
  std::string date;  // the publication date as written; empty when absent
  std::map<std::string, UpdatePackage> platforms;
};

// Reads {"version", "notes"?, "pub_date"?, "platforms"?: {key: {"url", "signature"?}}}.
// Fails with "Invalid update manifest: <reason>".
Result<UpdateManifest> parse_update_manifest(std::string_view text);

// This build's platform key: "linux-x86_64", "linux-aarch64", ...
std::string update_platform_key();

}  // namespace trevanquil
