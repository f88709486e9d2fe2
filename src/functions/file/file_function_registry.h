#pragma once
// FILE_FUNCTIONS: the process-wide registry of accepted file-function definitions by name.
// Only load_file_functions writes it; the matching reads it. The lock is taken once,
// without retrying: a poisoned lock is reported at once.

#include <string>
#include <unordered_map>

#include "functions/common/poisoned_lock.h"
#include "functions/file/file_function.h"
#include "lib/guarded.h"
#include "lib/result.h"

namespace trevanquil {

using FileFunctionMap = std::unordered_map<std::string, FileFunction>;

// Created empty on first use.
Guarded<FileFunctionMap>& FILE_FUNCTIONS();

// Reads every definition below functions/files (outside the lock), then replaces the
// registry's whole content. Fails, leaving the registry as it was, when the functions
// folder cannot be determined or the lock is poisoned. Logs "Loaded N file functions".
Status load_file_functions();

}  // namespace trevanquil
