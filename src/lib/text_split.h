#pragma once
// Cutting UTF-8 text into pieces.

#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// Pieces between the occurrences of `separator`, empty ones kept. The empty separator
// splits at every character boundary: an empty piece, each character, an empty piece.
std::vector<std::string_view> split_text(std::string_view text, std::string_view separator);

// The fields of a date-time text such as 2024-05-06T07:08:09+08:00, each exactly as
// written (nothing is checked to be a number, padded or converted).
struct DateTimeFields {
  std::string year, month, day, hour, minute, second, timezone;
};

// Fails with "Invalid datetime format", "Invalid date format" or "Invalid time format".
Result<DateTimeFields> split_datetime(std::string_view datetime);

}  // namespace trevanquil
