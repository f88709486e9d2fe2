#include "shell/start_lines.h"

#include <fmt/format.h>

namespace trevanquil {

std::string platform_line(const PlatformFacts& facts) {
  return fmt::format("Platform: {} {}, Architecture: {}, {} version: {},  Exe directory: {}", facts.os_name,
                     facts.os_version, facts.architecture, facts.framework_name, facts.framework_version,
                     facts.exe_dir);
}

}  // namespace trevanquil
