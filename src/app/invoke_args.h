#pragma once
// Reading the named arguments of a page call. A missing or mistyped argument is refused
// with "invalid args `<name>` for command `<command>`: <detail>", the text the page's
// bridge has always used for them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

Error invalid_args(std::string_view name, std::string_view command, std::string_view detail);

// The argument, which must be present and of the asked type (null is a wrong type); the detail names
// what was wrong: "command <command> missing required key <name>" or
// "invalid type: <JSON type>, expected <what>".
Result<std::string> string_arg(const Json& args, const char* name, std::string_view command);
Result<int64_t> integer_arg(const Json& args, const char* name, std::string_view command);

// As above, but an absent or null argument answers nullopt.
Result<std::optional<std::string>> optional_string_arg(const Json& args, const char* name, std::string_view command);
Result<std::optional<bool>> optional_bool_arg(const Json& args, const char* name, std::string_view command);

}  // namespace trevanquil
