#pragma once
// The start-up line of platform facts.

#include <string>
#include <string_view>

namespace trevanquil {

struct PlatformFacts {
  std::string_view os_name;
  std::string_view os_version;
  std::string_view architecture;
  std::string_view framework_name;
  std::string_view framework_version;
  std::string_view exe_dir;
};

// "Platform: linux 6.1.0-18-amd64, Architecture: x86_64, WebKitGTK version: 2.50.6,
//  Exe directory: /opt/trevanquil" (two blanks before "Exe", on one line).
std::string platform_line(const PlatformFacts& facts);

}  // namespace trevanquil
