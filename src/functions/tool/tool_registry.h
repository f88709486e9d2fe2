#pragma once
// The registry of tool definitions (executables and models) read from the functions folder.

#include "lib/result.h"

namespace trevanquil {

// Reads every definition below functions/executables and functions/models and replaces
// the registry's contents.
Status load_tools();

}  // namespace trevanquil
