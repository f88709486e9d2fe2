#pragma once
// Processor time of the calling thread: a budget that a loaded machine does not shrink.

#include <cstdint>

namespace trevanquil::platform {

// Nanoseconds of processor time the calling thread has used so far.
uint64_t thread_cpu_ns();

}  // namespace trevanquil::platform
