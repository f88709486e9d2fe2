#pragma once
// Trimming by the Unicode White_Space property (blanks, tabs, CR, LF, NBSP, ideographic
// space and the rest), as text is trimmed everywhere in the program.

#include <string_view>

namespace trevanquil {

// The valid UTF-8 text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace trevanquil
