#pragma once
// Base64 in the standard alphabet of RFC 4648 with "=" padding. Decoding accepts only
// that alphabet, canonical padding and zero trailing bits.

#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

std::string base64_encode(std::string_view bytes);

// Errors: "Invalid symbol B, offset N.", "Invalid input length: N",
// "Invalid last symbol B, offset N." and "Invalid padding".
Result<std::string> base64_decode(std::string_view text);

}  // namespace trevanquil
