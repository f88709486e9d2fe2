#include "shell/ui_assets.h"

#include <brotli/decode.h>

#include <algorithm>

#include "log/log.h"
#include "shell/content_types.h"
#include "shell/percent_decode.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::assets";

}  // namespace

std::string_view asset_key(const AssetTable& table, const AssetRecord& record) {
  return {reinterpret_cast<const char*>(table.blob + record.key_offset), record.key_length};
}

const AssetRecord* find_asset(const AssetTable& table, std::string_view key) {
  const AssetRecord* end = table.records + table.record_count;
  const AssetRecord* found = std::lower_bound(
      table.records, end, key,
      [&table](const AssetRecord& record, std::string_view wanted) { return asset_key(table, record) < wanted; });
  if (found == end || asset_key(table, *found) != key) return nullptr;
  return found;
}

Result<std::string> decompress_asset(const AssetTable& table, const AssetRecord& record) {
  std::string plain(record.plain_length, '\0');
  size_t decoded_size = plain.size();
  const auto result = BrotliDecoderDecompress(record.content_length, table.blob + record.content_offset, &decoded_size,
                                              reinterpret_cast<uint8_t*>(plain.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != record.plain_length) {
    return make_error("Failed to decompress " + std::string(asset_key(table, record)));
  }
  return plain;
}

Result<ServedAsset> serve_asset(const AssetTable& table, std::string_view request_path) {
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.empty())
    path = "index.html";
  else if (path.front() == '/')
    path.erase(0, 1);

  const AssetRecord* record = find_asset(table, "/" + path);
  if (!record) {
    const std::string candidates[] = {path + ".html", path + "/index.html", "index.html"};
    for (const std::string& candidate : candidates) {
      log_debug(LOG_TARGET, "Asset `{}` not found; fallback to {}", path, candidate);
      record = find_asset(table, "/" + candidate);
      if (record) break;
    }
  }
  if (!record) return make_error("Asset `" + path + "` not found and there is no /index.html");

  auto content = decompress_asset(table, *record);
  if (!content) return std::move(content).error();
  ServedAsset served;
  served.key = std::string(asset_key(table, *record));
  served.content_type = std::string(content_type_for(served.key, *content));
  served.content = std::move(*content);
  return served;
}

}  // namespace trevanquil
