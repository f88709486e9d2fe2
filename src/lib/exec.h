#pragma once
// Running external programs: the argument list is never passed through a shell.

#include <chrono>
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

struct TimeLimitedOutcome {
  Result<std::string> output;  // as exec_command answers; an error when timed out
  bool timed_out = false;      // ended by force at the limit, with the programs it started
};

// As exec_command, for programs that must not keep their caller waiting: once
// `time_limit` has passed, the program and every process of its group are killed and
// the outcome is timed out, with the error "program did not end within <N> ms".
TimeLimitedOutcome exec_command_within(const std::string& program, const std::vector<std::string>& args,
                                       std::chrono::milliseconds time_limit);

// Where exec_command finds the program. A text holding "/" is a path and used as it
// stands; a bare name is the first regular file of that name in the executable's folder,
// then in each non-empty PATH entry (the working folder is never searched for it).
// Fails with "program path has no file name" (empty, or ending in "/") or
// "program not found".
Result<std::string> resolve_program(const std::string& program);

}  // namespace trevanquil
