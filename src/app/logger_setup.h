#pragma once
// Installing the process-wide logger. The level comes from TREVANQUIL_LOG when it parses
// without a single error, else "info".

#include "lib/result.h"

namespace trevanquil {

// Files in <app data>/logs (created with its parents) and a copy on standard error.
Status setup_logger();

// Standard error only: for the invoke harness, which must not write the user's logs.
Status setup_console_logger();

}  // namespace trevanquil
