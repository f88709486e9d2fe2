/*
 * Drives extraction. unzip_file makes the output folder, opens the input file and parses its
 * archive, opens an OutputTree on the folder, then passes each entry index to extract_entry with
 * one shared copy buffer. extract_entry turns the entry name into sanitized components, enters the
 * parent folders through the tree, creates the file and streams the reader's data into it through
 * copy_entry and write_all. The first failing entry ends the loop.
 */
#include "lib/zip/unzip.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "lib/create_dirs.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/quoted_path.h"
#include "lib/unique_fd.h"
#include "lib/zip/entry_name.h"
#include "lib/zip/entry_reader.h"
#include "lib/zip/output_tree.h"
#include "lib/zip/zip_archive.h"
#include "log/log.h"

namespace trevanquil::zip {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::compress";
constexpr size_t COPY_BUFFER_SIZE = 64 * 1024;

// Logs the text and returns that same text, so the caller's error matches the log line, e.g.
// "Failed to open file", the quoted path, then the detail.
Error logged_failure(const char* what, const std::string& path, const std::string& detail) {
  std::string text = std::string(what) + " " + quoted_path(path) + ": " + detail;
  log_error(LOG_TARGET, "{}", text);
  return make_error(std::move(text));
}

Status write_all(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    // write may accept fewer bytes than asked; the pointer and count move past what was written
    // and the rest is retried.
    data += written;
    size -= static_cast<size_t>(written);
  }
  return {};
}

Status copy_entry(EntryReader& reader, int fd, std::vector<uint8_t>& buffer) {
  for (;;) {
    auto got = reader.read(buffer.data(), buffer.size());
    if (!got) return std::move(got).error();
    if (*got == 0) return {};
    if (auto status = write_all(fd, buffer.data(), *got); !status) return status;
  }
}

// Appends the first `count` components with one slash before each, adding none where the path
// already ends in one: "out/" with {"a","b"} and count 1 gives "out/a".
std::string join_below(const std::string& folder, const std::vector<std::string>& components, size_t count) {
  std::string path = folder;
  for (size_t i = 0; i < count; ++i) {
    if (path.empty() || path.back() != '/') path += '/';
    path += components[i];
  }
  return path;
}

Status extract_entry(const ZipArchive& archive, size_t index, const std::string& output_dir, OutputTree& tree,
                     std::vector<uint8_t>& buffer) {
  auto reader = archive.open_entry(index);
  // The reader is opened before the folder check, so an entry that cannot be opened stops
  // extraction even when it names a folder; that error is returned without logging.
  if (!reader) return std::move(reader).error();
  const ZipEntry& entry = archive.entry(index);
  const std::vector<std::string> components = sanitized_components(entry.name);
  const std::string target = components.empty() ? output_dir + "/" : join_below(output_dir, components, components.size());

  if (entry.is_dir()) {
    if (auto dir = tree.enter_dirs(components); !dir) {
      return logged_failure("Failed to create directory", target, dir.message());
    }
    return {};
  }
  // A file entry whose name sanitizes to nothing would land on the output folder itself, so it
  // fails as "is a directory".
  if (components.empty()) return logged_failure("Failed to create file", target, os_error_text(EISDIR));
  const std::span<const std::string> parent(components.data(), components.size() - 1);
  auto dir = tree.enter_dirs(parent);
  if (!dir) {
    return logged_failure("Failed to create directory", join_below(output_dir, components, parent.size()),
                          dir.message());
  }
  auto fd = tree.create_file(*dir, components.back());
  if (!fd) return logged_failure("Failed to create file", target, fd.message());
  UniqueFd file(*fd);
  if (auto status = copy_entry(**reader, file.get(), buffer); !status) {
    return logged_failure("Failed to copy file", target, status.message());
  }
  return {};
}

}  // namespace

Status unzip_file(const std::string& input_path, const std::string& output_dir) {
  log_debug(LOG_TARGET, "Unzipping {} to {}", quoted_path(input_path), quoted_path(output_dir));
  if (auto status = create_dir_all(output_dir); !status) {
    return logged_failure("Failed to create directory", output_dir, status.message());
  }
  auto opened = open_regular_file(input_path);
  if (!opened) return logged_failure("Failed to open file", input_path, opened.message());
  UniqueFd input(opened->release());
  auto archive = ZipArchive::open(input.get());
  if (!archive) return logged_failure("Failed to read zip archive", input_path, archive.message());
  auto tree = OutputTree::open(output_dir);
  if (!tree) return logged_failure("Failed to create directory", output_dir, tree.message());
  // One 64 KiB buffer serves every entry in turn.
  std::vector<uint8_t> buffer(COPY_BUFFER_SIZE);
  for (size_t index = 0; index < archive->size(); ++index) {
    if (auto status = extract_entry(*archive, index, output_dir, *tree, buffer); !status) return status;
  }
  return {};
}

}  // namespace trevanquil::zip
