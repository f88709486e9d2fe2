#pragma once
// Parameters read by key with strict JSON types, worded "`key` is required" and
// "`key` must be a string" as the small utility commands answer them.

#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// Absent (or params not an object): "`key` is required"; present but not a JSON text
// (null included): "`key` must be a string".
Result<std::string> required_string_member(const Json& params, std::string_view key);

}  // namespace trevanquil
