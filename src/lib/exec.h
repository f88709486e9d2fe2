#pragma once
// Running external programs: the argument list is never passed through a shell.

#include <string>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// Runs the program (resolved in the executable's folder, then PATH) with the arguments,
// standard input from /dev/null, both output pipes read together, no time limit.
// Exit code 0: the standard output, decoded as UTF-8 (bad bytes become U+FFFD) and trimmed.
// Otherwise the error is the trimmed error output, even when empty; a start failure is
// the start error's text.
Result<std::string> exec_command(const std::string& program, const std::vector<std::string>& args);

}  // namespace trevanquil
