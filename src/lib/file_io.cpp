/*
 * Reads whole files and replaces files in a single rename. open_regular_file opens without
 * blocking, rejects folders and special files, then restores blocking reads; read_to_end and the
 * read_file_* functions build on it. write_file_replacing_with follows links to the real file,
 * picks a mode, writes in place when the file has several hard links, and otherwise fills a
 * uniquely named hidden temporary file in the same folder, sets its mode, optionally fsyncs,
 * closes and renames it over the target. Any failure after the temporary file exists removes it.
 */
#include "lib/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "lib/fd_io.h"
#include "lib/os_error.h"
#include "lib/quoted_path.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// Follows symbolic links one by one, so a link to a file that does not exist yet
// still names the file that will be created.
std::string resolve_links(const std::string& path) {
  std::string current = path;
  // At most 40 hops; a longer chain or a loop answers the path reached after the last hop.
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    // readlink fails on anything that is not a link (or does not exist), which ends the chain; its
    // result is not NUL-terminated, so the length builds the string.
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length < 0) return current;
    std::string next(target, static_cast<size_t>(length));
    // A relative target is resolved against the link's own folder: "/a/b/link" pointing to "c"
    // becomes "/a/b/c".
    if (next.empty() || next[0] != '/') {
      const auto slash = current.rfind('/');
      next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
    }
    current = next;
  }
  return current;
}

std::string random_suffix() {
  // thread_local gives each thread its own generator, so threads never share its state.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  // Ten characters drawn from the 36 digits and lowercase letters.
  for (int i = 0; i < 10; ++i) suffix += DIGITS[generator() % 36];
  return suffix;
}

Status write_in_place(const std::string& path, const std::function<Status(int fd)>& fill) {
  // Without O_CREAT the file must exist; O_TRUNC rewrites the same inode, so every hard link sees
  // the new content, but no sync or mode change happens on this path.
  ScopedFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) return os_error(errno);
  return fill(fd.get());
}

}  // namespace

Result<ScopedFd> open_regular_file(const std::string& path, struct stat* info) {
  // Non-blocking only for the open: a pipe without a writer would hold it for ever.
  ScopedFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return os_error(errno);
  struct stat own;
  // checked aliases the caller's buffer when given, otherwise a local one, so fstat fills
  // whichever one is in use.
  struct stat& checked = info ? *info : own;
  if (::fstat(fd.get(), &checked) != 0) return os_error(errno);
  // Opening a folder read-only succeeds, so the folder case is turned into EISDIR here.
  if (S_ISDIR(checked.st_mode)) return os_error(EISDIR);
  if (!S_ISREG(checked.st_mode)) return make_error("Not a regular file: " + quoted_path(path));
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // O_NONBLOCK is cleared once the file is known to be regular, so later reads behave normally.
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return os_error(errno);
  return fd;
}

Result<std::string> read_file_bytes(const std::string& path) {
  struct stat info;
  auto fd = open_regular_file(path, &info);
  if (!fd) return std::move(fd).error();
  // The size from fstat is only a reservation; reading goes to end of file, so a file that changed
  // size since is still read whole.
  return read_to_end(fd->get(), static_cast<size_t>(info.st_size));
}

Result<std::string> read_to_end(int fd, size_t size_hint) {
  std::string content;
  content.reserve(size_hint);
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  return content;
}

Result<std::string> read_file_utf8(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return bytes;
  // The UTF-8 check runs on the whole content after it has been read.
  if (!is_valid_utf8(*bytes)) return make_error("stream did not contain valid UTF-8");
  return bytes;
}

Status write_file_replacing(const std::string& path, std::string_view bytes) {
  return write_file_replacing_with(path, [bytes](int fd) { return write_all(fd, bytes); });
}

Status write_file_replacing_with(const std::string& path, const std::function<Status(int fd)>& fill,
                                 const ReplaceOptions& options) {
  const std::string real_path = resolve_links(path);
  mode_t mode = 0644;
  struct stat info;
  if (::stat(real_path.c_str(), &info) == 0) {
    // A regular file with more than one hard link is rewritten in place, since a rename would
    // detach this name from the other links; the mode option is not applied then.
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) return write_in_place(real_path, fill);
    // The old file's permission bits, including the set-id and sticky bits, carry over to the
    // replacement.
    mode = info.st_mode & 07777;
  }
  if (options.mode) mode = *options.mode & 07777;

  const auto slash = real_path.rfind('/');
  // A path with no slash uses the current folder: "notes.txt" gets a temporary file like
  // "./.notes.txt.tmp-" plus ten characters.
  const std::string folder = slash == std::string::npos ? "." : real_path.substr(0, slash);
  const std::string name = slash == std::string::npos ? real_path : real_path.substr(slash + 1);
  std::string temp_path;
  int raw_fd = -1;
  // O_EXCL refuses an existing name; only EEXIST is retried, up to 16 times, and any other open
  // error returns at once.
  for (int attempt = 0; attempt < 16 && raw_fd < 0; ++attempt) {
    temp_path = folder + "/." + name + ".tmp-" + random_suffix();
    // The temporary file starts as 0600 while it is being filled; fchmod sets the real mode before
    // the rename makes it visible.
    raw_fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (raw_fd < 0 && errno != EEXIST) return os_error(errno);
  }
  // Sixteen collisions in a row end the call with EEXIST.
  if (raw_fd < 0) return os_error(EEXIST);
  ScopedFd fd(raw_fd);

  auto fail = [&](int error_number) {
    ::unlink(temp_path.c_str());
    return Status(os_error(error_number));
  };
  if (auto written = fill(fd.get()); !written) {
    ::unlink(temp_path.c_str());
    return written;
  }
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (options.sync && ::fsync(fd.get()) != 0) return fail(errno);
  // release hands the descriptor over so ScopedFd does not close it a second time, and the close
  // result is checked because write errors can surface there.
  if (::close(fd.release()) != 0) return fail(errno);
  // The temporary file is in the target's own folder, so the rename stays on one file system and
  // replaces the target in one step.
  if (::rename(temp_path.c_str(), real_path.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace trevanquil
