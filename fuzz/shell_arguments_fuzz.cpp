// Argument arrays of "shell." commands as the interface sends them: any JSON must
// flatten or fail cleanly, and numbers must read back as the value they came from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/shell_cmd.h"
#include "lib/json.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parsed = parse_json_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  auto texts = collect_shell_arguments(*parsed);
  if (texts && parsed->is_array() && parsed->size() == 1 && (*parsed)[0].is_number_float()) {
    const double value = (*parsed)[0].get<double>();
    if (texts->size() != 1 || std::strtod((*texts)[0].c_str(), nullptr) != value) std::abort();
    if ((*texts)[0].find_first_of("eE") != std::string::npos) std::abort();
  }
  return 0;
}
