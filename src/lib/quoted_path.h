#pragma once
// Paths in log lines and error texts of the archive and path commands: in double quotes,
// each backslash and double quote preceded by a backslash, bad UTF-8 shown as U+FFFD.

#include <string>
#include <string_view>

namespace trevanquil {

std::string quoted_path(std::string_view path);

}  // namespace trevanquil
