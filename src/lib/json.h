#pragma once
// JSON in one place: objects keep their keys in byte order (std::map), writing never
// throws on bad UTF-8 (it becomes U+FFFD), and reading refuses a byte-order mark and
// nesting deeper than 128 levels before the parser sees the text.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

using Json = nlohmann::json;

inline constexpr int JSON_NESTING_LIMIT = 128;

// Parses exactly one JSON value; only white space may follow it. "-0" reads as the
// floating-point -0, never as an integer. Fails with the reader's description of the fault (it names line and column).
Result<Json> parse_json_text(std::string_view text);

// Compact text: no white space between tokens, keys in ascending byte order.
std::string to_compact_text(const Json& value);

// Pretty text with a two-space indent and no newline after the final bracket.
std::string to_pretty_text(const Json& value);

// The debug form used in log lines: Null, Bool(true), Number(12), String("x"),
// Array [..], Object {"key": ..}.
std::string debug_form(const Json& value);

// A text as the debug form writes it: in double quotes, with \\, \", \n, \r, \t and
// \u{..} escapes for the other control characters.
std::string debug_quote(std::string_view text);

}  // namespace trevanquil
