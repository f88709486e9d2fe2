// Downloaded definition configs and conversion parameters are outside input: building,
// writing and matching them must never crash, whatever the JSON holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "commands/file_conversion_params.h"
#include "functions/file/file_function.h"
#include "functions/tool/tool_function.h"
#include "lib/contained_path.h"
#include "lib/json.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)stays_below_when_joined(text);
  auto parsed = parse_json_text(text);
  if (!parsed) return 0;
  if (auto file = build_file_function("file.f", *parsed, "w", "u")) (void)to_compact_text(file_function_to_json(*file));
  if (auto tool = build_tool_function("tool.exe.t", *parsed, "w", "u")) {
    (void)to_compact_text(tool_function_to_json(*tool));
  }
  (void)parse_file_conversion_params(*parsed);
  return 0;
}
