#pragma once
// Looking up and serving interface files from an asset table. No file is ever read from
// disk: every file the window shows is in the table.

#include <optional>
#include <string>
#include <string_view>

#include "lib/result.h"
#include "shell/asset_table.h"

namespace trevanquil {

// The interface files built into the program (made by the build from ui/dist).
extern const AssetTable UI_ASSETS;

// The record whose key is exactly `key` ("/index.html"), or nullptr.
const AssetRecord* find_asset(const AssetTable& table, std::string_view key);

std::string_view asset_key(const AssetTable& table, const AssetRecord& record);

// The file's bytes, decompressed; fails with "Failed to decompress <key>" when the stream
// is damaged or its size is not the recorded one.
Result<std::string> decompress_asset(const AssetTable& table, const AssetRecord& record);

struct ServedAsset {
  std::string key;
  std::string content;
  std::string content_type;
};

// What a request for `request_path` (a URL path, still percent-encoded) is answered with:
// a trailing "/" is dropped and the path decoded; an empty path means "index.html"; the
// key tried is the path, then the path with ".html", then with "/index.html", and last
// "/index.html" (each fallback is a DEBUG line). Fails only when even "/index.html" is
// missing, or a stream is damaged.
Result<ServedAsset> serve_asset(const AssetTable& table, std::string_view request_path);

}  // namespace trevanquil
