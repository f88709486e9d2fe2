/*
 * Splits a regular file into numbered parts and joins parts back into one file. split_in_bytes
 * names each part through part_file_name and writes it through PartWriter, which refuses links,
 * non-regular files and the input itself, and deletes any part a failure leaves incomplete.
 * join_base_name, default_join_output and gather_join_parts derive names from a ".001" path and
 * find consecutive parts; join_in_bytes orders them by number and writes the output through a
 * replacing write.
 */
#include "lib/file_binary.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>

#include "lib/byte_copy.h"
#include "lib/fd_io.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/paths.h"
#include "lib/quoted_path.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::file_binary";
constexpr uint64_t READ_BUFFER_SIZE = 8192;
constexpr std::string_view FIRST_SUFFIX = ".001";

// Equal device and inode mean the same file, which catches hard links and differently spelled
// paths.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One part file, opened without truncating so that a part name that is the input itself
// (through a hard link) is caught before a byte of it is lost. A symbolic link standing
// at the part's name is never followed (it could lead anywhere), and anything but a
// regular file there is refused; O_NONBLOCK keeps a pipe standing there from blocking.
class PartWriter {
 public:
  // On success the descriptor moves into the writer; every failure path closes it through
  // ScopedFd.
  static Result<PartWriter> create(const std::string& path, const struct stat& input_info) {
    ScopedFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
      // O_NOFOLLOW makes open fail with ELOOP when the last path component is a symbolic link.
      if (errno == ELOOP) return make_error("Not following the symbolic link that stands there: " + quoted_path(path));
      return os_error(errno);
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return os_error(errno);
    if (!S_ISREG(info.st_mode)) return make_error("Not a regular file: " + quoted_path(path));
    if (same_file(info, input_info)) return make_error("A part would overwrite the input: " + quoted_path(path));
    // Only an old part is truncated: on ext4 a truncation makes the close wait for the disk.
    if (info.st_size > 0 && ::ftruncate(fd.get(), 0) != 0) return os_error(errno);
    return PartWriter(path, fd.release());
  }
  PartWriter(PartWriter&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }
  ~PartWriter() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // Closes the part; answers the close error.
  Status finish() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return os_error(errno);
    return {};
  }
  // A part cut short by a failure must not pass for a whole one.
  void discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
  }

 private:
  PartWriter(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// Part number of a part path: the digits after its last ".", or nullopt.
std::optional<uint64_t> part_number(std::string_view path) {
  // Example: "a.txt.012" gives 12; "a.txt.", "a.txt.1b" and numbers beyond the 64-bit range give
  // nullopt.
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == path.size()) return std::nullopt;
  uint64_t number = 0;
  const char* begin = path.data() + dot + 1;
  const char* end = path.data() + path.size();
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Strips every trailing ".001", so "x.001.001" becomes "x".
std::string without_first_suffixes(std::string text) {
  while (ends_with(text, FIRST_SUFFIX)) text.resize(text.size() - FIRST_SUFFIX.size());
  return text;
}

std::string list_form(const std::vector<std::string>& paths) {
  std::string text = "[";
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i) text += ", ";
    text += quoted_path(paths[i]);
  }
  return text + "]";
}

}  // namespace

std::string part_file_name(const std::string& input, uint64_t number) {
  const auto parts = split_path(input);
  // Numbers are zero-padded to at least three digits: 7 gives "007", 1000 gives "1000".
  return fmt::format("{}.{}.{:03}", parts.stem, parts.ext, number);
}

Result<std::vector<std::string>> split_in_bytes(const std::string& input, uint64_t chunk_size,
                                                const std::string& output_dir) {
  struct stat input_info;
  // The input, links followed, must be a regular file.
  if (::stat(input.c_str(), &input_info) != 0 || !S_ISREG(input_info.st_mode)) return make_error("Not a file");
  struct stat dir_info;
  // When stat fails the folder is created with its parents; a creation error is returned as the OS
  // error.
  if (::stat(output_dir.c_str(), &dir_info) != 0) {
    std::error_code error;
    std::filesystem::create_directories(output_dir, error);
    if (error) return os_error(error.value());
  }
  auto opened = open_regular_file(input, &input_info);
  if (!opened) return std::move(opened).error();
  const ScopedFd in = std::move(*opened);
  ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  std::vector<std::string> made;
  // A chunk size of 0 makes no parts, after the input and folder checks.
  if (chunk_size == 0) return made;
  // Small chunks follow the 8192-byte read buffer the part sizes are defined by.
  std::unique_ptr<char[]> buffer;
  size_t buffered = 0, taken = 0;
  // Below 8192 bytes each part is cut from one buffered read and never spans two. Example: chunk
  // 3000 on a 10000-byte file gives parts of 3000, 3000, 2192, then 1808 from the second read.
  if (chunk_size < READ_BUFFER_SIZE) buffer = std::make_unique<char[]>(READ_BUFFER_SIZE);

  for (uint64_t number = 1;; ++number) {
    if (buffer) {
      if (taken == buffered) {
        ssize_t got;
        do got = ::read(in.get(), buffer.get(), READ_BUFFER_SIZE);
        while (got < 0 && errno == EINTR);
        if (got < 0) return os_error(errno);
        // End of input ends the loop before a part file is opened, so no empty trailing part is
        // made.
        if (got == 0) return made;
        buffered = static_cast<size_t>(got);
        taken = 0;
      }
    } else {
      // For large chunks the current offset is compared with the file's present size each time, so
      // a change in size during the split is seen.
      struct stat now;
      if (::fstat(in.get(), &now) != 0) return os_error(errno);
      const off_t offset = ::lseek(in.get(), 0, SEEK_CUR);
      if (offset < 0) return os_error(errno);
      if (offset >= now.st_size) return made;
    }

    const std::string path = join_path(output_dir, part_file_name(input, number));
    auto part = PartWriter::create(path, input_info);
    if (!part) return std::move(part).error();
    Status written;
    bool empty_part = false;
    if (buffer) {
      const size_t size = static_cast<size_t>(std::min<uint64_t>(chunk_size, buffered - taken));
      written = write_all(part->fd(), std::string_view(buffer.get() + taken, size));
      taken += size;
    } else {
      auto copied = copy_bytes(in.get(), part->fd(), chunk_size);
      if (!copied) written = std::move(copied).error();
      else empty_part = *copied == 0;  // the input shrank under us
    }
    // A failed or empty part is deleted; parts already finished stay on disk.
    if (!written || empty_part) {
      part->discard();
      if (!written) return std::move(written).error();
      return made;
    }
    // A failed close can mean lost data, so that part is deleted as well.
    if (auto closed = part->finish(); !closed) {
      ::unlink(path.c_str());
      return std::move(closed).error();
    }
    made.push_back(path);
  }
}

Result<std::string> join_base_name(const std::string& first_part) {
  // Only a path ending in ".001" starts a join; the base name is its file name with every trailing
  // ".001" removed.
  if (!ends_with(first_part, FIRST_SUFFIX)) return make_error("Not found .001 file");
  auto name = file_name_of(first_part);
  if (!name) return make_error("Invalid file name");
  return without_first_suffixes(*name);
}

// The same stripping on the full path, so the output lands beside the parts.
std::string default_join_output(const std::string& first_part) { return without_first_suffixes(first_part); }

// Probes base.001, base.002 and so on in the first part's folder and stops at the first missing
// number, so a gap ends the list.
std::vector<std::string> gather_join_parts(const std::string& first_part, const std::string& base_name) {
  const std::string folder = split_path(first_part).dir;
  std::vector<std::string> parts;
  for (uint64_t number = 1;; ++number) {
    const std::string candidate = join_path(folder, fmt::format("{}.{:03}", base_name, number));
    struct stat info;
    if (::stat(candidate.c_str(), &info) != 0) break;
    parts.push_back(candidate);
  }
  return parts;
}

Result<std::string> join_in_bytes(const std::vector<std::string>& parts, const std::string& output) {
  // The list text is only built when info logging is on.
  if (log_enabled(logging::Level::Info, LOG_TARGET)) {
    log_info(LOG_TARGET, "join_in_bytes - input_files: {}, output_file: {}", list_form(parts), to_valid_utf8(output));
  }
  struct stat output_info;
  // Refuses an output that is one of the parts by device and inode; checked only when the output
  // already exists.
  if (::stat(output.c_str(), &output_info) == 0) {
    for (const auto& part : parts) {
      struct stat part_info;
      if (::stat(part.c_str(), &part_info) == 0 && same_file(part_info, output_info)) {
        return make_error("The output file is one of the parts: " + quoted_path(output));
      }
    }
  }
  if (auto made = ensure_parent_dir(output); !made) return std::move(made).error();

  // Part-number order, so part 1000 follows part 999; byte order only among equals.
  std::vector<std::string> ordered = parts;
  std::stable_sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    const auto na = part_number(a), nb = part_number(b);
    if (na && nb && *na != *nb) return *na < *nb;
    // Paths with a number come before paths without; those without keep plain byte order.
    if (na.has_value() != nb.has_value()) return na.has_value();
    return a < b;
  });
  // Copies every part in order into the given descriptor; the first open or copy error stops it.
  auto fill = [&](int out) -> Status {
    for (const auto& part : ordered) {
      auto in = open_regular_file(part);
      if (!in) return std::move(in).error();
      auto copied = copy_bytes(in->get(), out, UINT64_MAX);
      if (!copied) return std::move(copied).error();
    }
    return {};
  };
  // Any error of the replacing write is returned as it is; success answers the output path.
  if (auto joined = write_file_replacing_with(output, fill); !joined) return std::move(joined).error();
  return output;
}

}  // namespace trevanquil
