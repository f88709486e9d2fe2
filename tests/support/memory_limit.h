#pragma once
// Memory caps for tests of runaway inputs: a regression then fails with an allocation
// error instead of exhausting the machine.

#include <sys/resource.h>

#include <cstdint>

namespace trevanquil::test {

// Caps this process's address space (inherited by the programs it starts) at what it
// uses now plus `extra_bytes`, for the scope's lifetime. Does nothing under
// AddressSanitizer, which reserves terabytes of address space up front; there the tests
// rely on refusals that come before any allocation.
class MemoryLimit {
 public:
  explicit MemoryLimit(uint64_t extra_bytes);
  ~MemoryLimit();
  MemoryLimit(const MemoryLimit&) = delete;
  MemoryLimit& operator=(const MemoryLimit&) = delete;

  // Whether the cap takes effect in this build.
  static bool applies();

 private:
  rlimit previous_{};
};

}  // namespace trevanquil::test
