#pragma once
// The interface's settings command: scope "ui" or "file_function", action "get", "set",
// "get_all" or "set_all", and the action's argument as JSON text.

#include <string>

#include "lib/result.h"

namespace trevanquil {

// The compact JSON text of the action's answer, or the error text.
Result<std::string> config_call(const std::string& scope, const std::string& action, const std::string& params);

}  // namespace trevanquil
