/*
 * Closes an owned descriptor on destruction or move-assignment, and writes a buffer out in full.
 */
#include "lib/fd_io.h"

#include <unistd.h>

#include <cerrno>

#include "lib/os_error.h"

namespace trevanquil {

ScopedFd::~ScopedFd() {
  if (fd_ >= 0) ::close(fd_);
}

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
  if (this != &other) {
    // The held descriptor is closed before taking the other's; a self-move changes nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A write interrupted by a signal before any byte is simply retried.
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

}  // namespace trevanquil
