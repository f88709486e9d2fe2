#pragma once
// Percent-decoding of URL pieces.

#include <string>
#include <string_view>

namespace trevanquil {

// Every "%XY" with two hex digits becomes the byte 0xXY; a "%" without two hex digits
// after it stays as it is. The result is bytes, not necessarily UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace trevanquil
