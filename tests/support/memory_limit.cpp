#include "support/memory_limit.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace trevanquil::test {
namespace {

uint64_t current_address_space() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;  // in kB
  }
  throw std::runtime_error("VmSize missing from /proc/self/status");
}

}  // namespace

bool MemoryLimit::applies() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

MemoryLimit::MemoryLimit(uint64_t extra_bytes) {
  if (!applies()) return;
  if (::getrlimit(RLIMIT_AS, &previous_) != 0) throw std::runtime_error("getrlimit failed");
  rlimit limit = previous_;
  limit.rlim_cur = current_address_space() + extra_bytes;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

MemoryLimit::~MemoryLimit() {
  if (applies()) ::setrlimit(RLIMIT_AS, &previous_);
}

}  // namespace trevanquil::test
