#pragma once
// Work that must not take the whole process down with it runs in a helper: a fresh start
// of this same executable that recognises its role from an environment variable before
// `main`, does the one job under resource limits of its own, and ends.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace trevanquil::platform {

// Starts this executable again with `extra_env` ("NAME=value") added to the environment,
// `input` as its standard input and its standard output and error captured in memory
// (no pipes to drain). The helper leads a process group of its own; once `time_limit`
// has passed the whole group is killed and the run answers with `timed_out` set; it is
// also set when the helper was ended for using up its processor time (see
// limit_this_process). Fails with the OS error of the start or the wait.
Result<CapturedRun> run_self_as_helper(const std::vector<std::string>& extra_env, std::string_view input,
                                       std::chrono::milliseconds time_limit);

// For a helper: caps its own address space at what it uses now plus `memory_bytes` (0:
// no cap), and its processor time at `cpu_seconds` (then SIGXCPU ends it) with a hard
// end at `cpu_ceiling_seconds` (SIGKILL). Called again, it may raise both caps, the
// processor time up to the first call's ceiling. Fails with the OS error.
Status limit_this_process(uint64_t memory_bytes, uint64_t cpu_seconds, uint64_t cpu_ceiling_seconds);

// Standard input to its end, and a whole text to standard output, for a helper.
Result<std::string> read_standard_input();
Status write_standard_output(std::string_view bytes);

}  // namespace trevanquil::platform
