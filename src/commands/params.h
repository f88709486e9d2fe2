#pragma once
// Reading a command's parameter object.

#include <initializer_list>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// The first alias whose member is present and not null decides:
// none -> "Missing parameter: <first alias>", not a string -> "Invalid parameter: <alias>",
// empty -> "Missing value for parameter: <alias>", holding a NUL byte -> the error of
// refuse_nul_byte; otherwise the text exactly as received.
Result<std::string> get_string_param(std::initializer_list<std::string_view> aliases, const Json& params);

// Fails with "`<name>` holds a NUL byte" when `text` holds one: the system would read
// only the part before it, another path or argument than the one that was checked.
Status refuse_nul_byte(std::string_view text, std::string_view name);

// Refuses the first text element of `array` that holds a NUL byte, naming `name`.
Status refuse_nul_bytes_in(const Json& array, std::string_view name);

// The member when `params` is an object holding it (null included), else nullptr.
const Json* find_member(const Json& params, std::string_view key);

}  // namespace trevanquil
