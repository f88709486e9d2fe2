#pragma once
// A path as log lines and error texts write it: in double quotes, each backslash and
// double quote preceded by a backslash, bytes that are not UTF-8 shown as U+FFFD.

#include <string>
#include <string_view>

namespace trevanquil {

std::string quoted_path(std::string_view path);

}  // namespace trevanquil
