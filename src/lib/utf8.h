#pragma once
// File names and program output on Linux are bytes; everything that goes into JSON
// or a message is valid UTF-8, with U+FFFD standing for each bad sequence.

#include <string>
#include <string_view>

namespace trevanquil {

bool is_valid_utf8(std::string_view bytes);

// Replaces every maximal invalid subsequence with U+FFFD, as lossy decoders do.
std::string to_valid_utf8(std::string_view bytes);

// Appends the UTF-8 form of the code point (at most U+10FFFF).
void append_utf8(std::string& out, char32_t code);

}  // namespace trevanquil
