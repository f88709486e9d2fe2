/*
 * Positioned reads that leave the descriptor's file offset alone. read_at loops on pread until the
 * count is met or the file ends, and read_exact_at turns a short count into an invalid-archive
 * error.
 */
#include "lib/zip/file_reads.h"

#include <unistd.h>

#include <cerrno>

#include "lib/os_error.h"
#include "lib/zip/zip_error.h"

namespace trevanquil::zip {

Result<size_t> read_at(int fd, uint8_t* buffer, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    // A zero count means end of file, so the loop stops and returns fewer bytes than were asked
    // for.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

Status read_exact_at(int fd, uint8_t* buffer, size_t size, uint64_t offset, const char* short_detail) {
  auto got = read_at(fd, buffer, size, offset);
  if (!got) return std::move(got).error();
  if (*got != size) return invalid_archive(short_detail);
  return {};
}

}  // namespace trevanquil::zip
