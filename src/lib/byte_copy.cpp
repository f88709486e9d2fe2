#include "lib/byte_copy.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "lib/fd_io.h"
#include "lib/os_error.h"

namespace trevanquil {
namespace {

constexpr size_t BUFFER_SIZE = 1 << 20;
constexpr uint64_t MAX_KERNEL_STEP = 1ull << 30;

Result<uint64_t> copy_through_buffer(int in, int out, uint64_t length, uint64_t done) {
  auto buffer = std::make_unique<char[]>(BUFFER_SIZE);
  while (done < length) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(BUFFER_SIZE, length - done));
    const ssize_t got = ::read(in, buffer.get(), want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    if (got == 0) break;
    if (auto written = write_all(out, std::string_view(buffer.get(), static_cast<size_t>(got))); !written) {
      return std::move(written).error();
    }
    done += static_cast<uint64_t>(got);
  }
  return done;
}

}  // namespace

Result<uint64_t> copy_bytes(int in, int out, uint64_t length) {
  uint64_t done = 0;
  while (done < length) {
    const size_t step = static_cast<size_t>(std::min(MAX_KERNEL_STEP, length - done));
    const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, step, 0);
    if (copied < 0) {
      if (errno == EINTR) continue;
      // Not offered between these files (other file systems, pipes, old kernels).
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) {
        return copy_through_buffer(in, out, length, done);
      }
      return os_error(errno);
    }
    if (copied == 0) break;
    done += static_cast<uint64_t>(copied);
  }
  return done;
}

Status copy_whole_file(int in, int out) {
  if (::ioctl(out, FICLONE, in) == 0) {
    // The clone leaves the offsets alone; keep them where a copy would have left them.
    const off_t end = ::lseek(in, 0, SEEK_END);
    if (end >= 0) ::lseek(out, end, SEEK_SET);
    return {};
  }
  auto copied = copy_bytes(in, out, UINT64_MAX);
  if (!copied) return std::move(copied).error();
  return {};
}

}  // namespace trevanquil
