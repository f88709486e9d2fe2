/*
 * Copies and moves single files on top of file_io. copy_file opens the input as a regular file,
 * refuses an output that is the same inode, and writes through write_file_replacing_with with the
 * input's mode and no fsync. move_file tries a rename first and falls back to a copy followed by
 * deleting the input.
 */
#include "lib/file_transfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/byte_copy.h"
#include "lib/fd_io.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/paths.h"
#include "lib/quoted_path.h"

namespace trevanquil {
Status create_missing_parent(const std::string& path) {
  // A path with no folder part has no parent to create.
  if (split_path(path).dir.empty()) return {};
  return ensure_parent_dir(path);
}

Status copy_file(const std::string& from, const std::string& to) {
  struct stat from_info;
  auto opened = open_regular_file(from, &from_info);
  if (!opened) return std::move(opened).error();
  const ScopedFd in = std::move(*opened);

  struct stat to_info;
  // With the same device and inode, a multi-linked output would be truncated in place while it is
  // still being read, so the copy is refused.
  if (::stat(to.c_str(), &to_info) == 0 && to_info.st_dev == from_info.st_dev && to_info.st_ino == from_info.st_ino) {
    return make_error("Cannot copy a file onto itself: " + quoted_path(to));
  }
  ReplaceOptions options;
  options.sync = false;  // as the system's copy: the page cache carries it to disk
  // The input's mode is passed on; write_file_replacing_with keeps its lower 12 bits.
  options.mode = from_info.st_mode;
  return write_file_replacing_with(to, [&](int out) { return copy_whole_file(in.get(), out); }, options);
}

Status move_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  // Across file systems (or any other refusal): copy, then delete the input.
  if (auto copied = copy_file(from, to); !copied) return copied;
  // The input is only deleted after the copy succeeded.
  if (::unlink(from.c_str()) != 0) return os_error(errno);
  return {};
}

}  // namespace trevanquil
