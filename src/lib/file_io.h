#pragma once
// Whole-file reads and writes. Files the program rewrites are replaced through a
// temporary file beside them and a rename, so a crash never leaves half a file.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/fd_io.h"
#include "lib/result.h"

namespace trevanquil {

// Opens `path` (links followed) for reading a whole file. A folder fails with the OS
// error EISDIR; anything else but a regular file (a device, pipe or socket) fails with
// "Not a regular file: <quoted path>",
// and the open never waits for a pipe's writer. Fills `info` when given.
Result<ScopedFd> open_regular_file(const std::string& path, struct stat* info = nullptr);

// Reads `fd` to its end, reserving `size_hint` bytes first; fails with the OS error.
Result<std::string> read_to_end(int fd, size_t size_hint = 0);

// The file's bytes, through open_regular_file; the error is the OS error text.
Result<std::string> read_file_bytes(const std::string& path);

// The file's text; fails with "stream did not contain valid UTF-8" when it is not UTF-8.
Result<std::string> read_file_utf8(const std::string& path);

// Replaces the file at `path` with `bytes`, as one step for every reader:
// links are followed to the real file, the new content goes to a temporary file in the
// same folder (with the old file's mode, else 0644) which is synced and renamed over it.
// A file with other hard links is written in place instead, so the links stay shared.
Status write_file_replacing(const std::string& path, std::string_view bytes);

struct ReplaceOptions {
  bool sync = true;             // fsync the new content before the rename
  std::optional<mode_t> mode;   // the new file's mode; default: the old file's, else 0644
};

// As write_file_replacing, with the content written by `fill` into the open, empty file.
// When `fill` fails the temporary file is removed and the old file stays as it was.
Status write_file_replacing_with(const std::string& path, const std::function<Status(int fd)>& fill,
                                 const ReplaceOptions& options = {});

}  // namespace trevanquil
