#pragma once
// Open file descriptors: ownership that closes on every way out, and whole writes.

#include <string_view>

#include "lib/result.h"

namespace trevanquil {

class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd();
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept;
  int get() const { return fd_; }
  // Gives up ownership without closing.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Writes every byte, retrying short and interrupted writes; fails with the OS error.
Status write_all(int fd, std::string_view bytes);

}  // namespace trevanquil
