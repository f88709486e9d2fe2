#pragma once
// Checks of extra request headers, made before anything reaches the HTTP client, so a
// caller's text can never add a header line or break the request.

#include <string_view>

namespace trevanquil {

// A token of RFC 9110: one or more of ALPHA, DIGIT and !#$%&'*+-.^_`|~
bool is_valid_header_name(std::string_view name);

// Tab, and every byte from 0x20 up except 0x7F (bytes above 0x7F pass).
bool is_valid_header_value(std::string_view value);

}  // namespace trevanquil
