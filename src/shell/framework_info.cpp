#include "shell/framework_info.h"

#include <fmt/format.h>
#include <webkit2/webkit2.h>

namespace trevanquil {

std::string framework_version() {
  return fmt::format("{}.{}.{}", webkit_get_major_version(), webkit_get_minor_version(), webkit_get_micro_version());
}

}  // namespace trevanquil
