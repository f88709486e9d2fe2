// The release server's update manifest: any bytes give a manifest or an error, and only
// a JSON object gives a manifest.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/json.h"
#include "shell/update_manifest.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto manifest = parse_update_manifest(input);
  if (manifest.ok()) {
    auto json = parse_json_text(input);
    if (!json.ok() || !json->is_object()) std::abort();
  }
  return 0;
}
