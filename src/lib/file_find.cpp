/*
 * Lists the entries of a single folder whose names match a regular expression, optionally leaving
 * out regular files or folders. find_in_dir first checks that the folder exists and is a folder,
 * then compiles the pattern, opens the listing and reads it entry by entry. entry_kind supplies
 * each entry's type only when a filter needs it. DirCloser closes the listing on every return
 * path.
 */
#include "lib/file_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "lib/json.h"
#include "lib/os_error.h"
#include "lib/paths.h"
#include "lib/regex.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::file_find";

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

enum class EntryKind { File, Dir, Other };

// The entry's own type, links not followed; the listing usually knows it already.
Result<EntryKind> entry_kind(const dirent& entry, const std::string& full_path) {
  // Some file systems leave d_type as DT_UNKNOWN; lstat then gives the type without following
  // links, so a link comes out as Other either way.
  unsigned char type = entry.d_type;
  if (type == DT_UNKNOWN) {
    struct stat info;
    if (::lstat(full_path.c_str(), &info) != 0) return os_error(errno);
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Dir;
    return EntryKind::Other;
  }
  if (type == DT_REG) return EntryKind::File;
  if (type == DT_DIR) return EntryKind::Dir;
  return EntryKind::Other;
}

}  // namespace

Result<std::vector<std::string>> find_in_dir(std::string_view folder, std::string_view pattern, bool is_full_path,
                                             bool ignore_file, bool ignore_dir) {
  std::vector<std::string> found;
  const std::string folder_text(folder);
  struct stat folder_info;
  // A missing path or a non-folder answers an empty list before the pattern is compiled, so a bad
  // pattern is not reported in that case.
  if (::stat(folder_text.c_str(), &folder_info) != 0 || !S_ISDIR(folder_info.st_mode)) return found;

  auto regex = Regex::compile(pattern);
  if (!regex) return std::move(regex).error();

  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder_text.c_str()));
  if (!dir) return make_error("Error reading directory:" + folder_text + ". " + os_error_text(errno));

  for (;;) {
    // errno is cleared before each read because readdir returns null both at the end and on
    // failure; only a nonzero errno marks a failure.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      // A failed read leaves the stream in no known place, so the listing ends here.
      if (errno != 0) {
        const int error = errno;
        log_error(LOG_TARGET, "Error reading path:{}. {}", to_compact_text(Json(to_valid_utf8(folder_text))),
                  os_error_text(error));
      }
      break;
    }
    const std::string_view raw_name = entry->d_name;
    if (raw_name == "." || raw_name == "..") continue;
    // The repaired UTF-8 name is what gets matched and returned, while the type lookup below uses
    // the raw name so that the path names the real entry.
    const std::string name = to_valid_utf8(raw_name);
    // The type is only looked up when a filter asks for it, which saves an lstat per entry on file
    // systems without d_type.
    if (ignore_file || ignore_dir) {
      auto kind = entry_kind(*entry, join_path(folder_text, raw_name));
      if (!kind) return std::move(kind).error();
      if (ignore_file && *kind == EntryKind::File) continue;
      if (ignore_dir && *kind == EntryKind::Dir) continue;
    }
    auto matches = regex_is_match(*regex, name);
    if (!matches) return std::move(matches).error();
    if (*matches) found.push_back(is_full_path ? join_path(folder_text, name) : name);
  }
  return found;
}

}  // namespace trevanquil
