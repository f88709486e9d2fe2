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
// empty -> "Missing value for parameter: <alias>"; otherwise the text exactly as received.
Result<std::string> get_string_param(std::initializer_list<std::string_view> aliases, const Json& params);

// The member when `params` is an object holding it (null included), else nullptr.
const Json* find_member(const Json& params, std::string_view key);

}  // namespace trevanquil
