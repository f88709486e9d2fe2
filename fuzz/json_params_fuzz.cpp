// The params text of every interface call comes from the page and from downloaded worker
// code: parsing it, and writing back what was parsed, must never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "commands/params.h"
#include "lib/json.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = parse_json_text(text);
  if (!parsed) return 0;
  (void)to_compact_text(*parsed);
  (void)to_pretty_text(*parsed);
  (void)debug_form(*parsed);
  (void)get_string_param({"input_file", "input_path"}, *parsed);
  return 0;
}
