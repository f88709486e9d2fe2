#pragma once
// The registry of file-function definitions read from the functions folder.

#include "lib/result.h"

namespace trevanquil {

// Reads every definition below functions/files and replaces the registry's contents.
Status load_file_functions();

}  // namespace trevanquil
