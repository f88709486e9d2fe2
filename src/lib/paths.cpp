// Path helpers that touch the file system: parent folders, fresh and unused names,
// the "~" short form and sub-folder listing.

#include "lib/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "lib/os_error.h"
#include "lib/replace_all.h"
#include "lib/create_dirs.h"
#include "lib/path_status.h"
#include "lib/utf8.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

// An empty folder is the current one (a bare file name's parent): nothing to create.
Status create_folder_unless_empty(const std::string& folder) {
  if (folder.empty()) return {};
  return create_dir_all(folder);
}

// A version-4 UUID in its 36-character lower-case form.
Result<std::string> new_uuid_v4() {
  uint8_t bytes[16];
  if (auto filled = platform::secure_random_bytes(bytes, sizeof bytes); !filled) return filled.error();
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < sizeof bytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += HEX[bytes[i] >> 4];
    text += HEX[bytes[i] & 0x0F];
  }
  return text;
}

// Name and extension joined by ".", or the bare name when the extension is empty
// (a trailing "." would make another name on Linux).
std::string name_with_extension(std::string_view name, std::string_view extension) {
  std::string text(name);
  if (!extension.empty()) {
    text += '.';
    text += extension;
  }
  return text;
}

// The home folder, or "" when the system cannot give it.
std::string home_dir_or_empty() {
  auto home = platform::home_dir();
  return home ? to_valid_utf8(*home) : std::string();
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

Status ensure_parent_dir(std::string_view path) {
  const auto parent = parent_path(path);
  if (!parent) return make_error("Failed to get parent dir");
  return create_folder_unless_empty(*parent);
}

Result<std::string> new_temp_file_path(std::string_view folder, std::string_view extension) {
  auto uuid = new_uuid_v4();
  if (!uuid) return uuid;
  const std::string folder_text(folder);
  if (auto made = create_folder_unless_empty(folder_text); !made) return made.error();
  std::string path = join_path(folder_text, name_with_extension(*uuid, extension));
  // Answered as text; a path with bytes that are not UTF-8 would name another file.
  if (!is_valid_utf8(path)) return make_error("Failed to get temporary file path");
  return path;
}

std::string relative_with_home_dir(std::string_view path) {
  const std::string home = home_dir_or_empty();
  if (home.empty() || path.substr(0, home.size()) != home) return std::string(path);
  return replace_all(path, home, "~");
}

std::string absolute_with_home_dir(std::string_view path) {
  if (path.empty() || path.front() != '~') return std::string(path);
  const std::string home = home_dir_or_empty();
  if (home.empty()) return std::string(path);
  return replace_all(path, "~/", home + "/");
}

std::string make_unused_path(std::string_view path, std::optional<std::string_view> extension) {
  const SplitPath split = split_path(path);
  const std::string ext = extension ? std::string(*extension) : split.ext;
  std::string candidate = join_path(split.dir, name_with_extension(split.stem, ext));
  for (uint64_t n = 1; metadata_readable(candidate); ++n) {
    candidate = join_path(split.dir, name_with_extension(split.stem + "-" + std::to_string(n), ext));
  }
  return candidate;
}

std::vector<std::string> list_sub_dir_names(std::string_view folder) {
  std::vector<std::string> names;
  const std::string folder_text(folder);
  if (!is_directory_path(folder_text)) return names;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder_text.c_str()));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A name that is not valid UTF-8 could not be handed on as text unchanged.
    if (!is_valid_utf8(name)) continue;
    if (is_directory_path(join_path(folder_text, name))) names.emplace_back(name);
  }
  return names;
}

}  // namespace trevanquil
