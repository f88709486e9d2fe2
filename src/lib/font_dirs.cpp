/*
 * Finds the font folders and lists the font files below them. get_user_font_dirs takes the
 * platform's configured font folders and drops any that lie inside another listed one.
 * list_files_below walks each folder recursively with a single Walker, whose sets of device and
 * inode pairs are shared across all the top folders of the call. Those sets make each folder be
 * walked once and each file be listed once, whichever link or overlapping folder reaches it.
 */
#include "lib/font_dirs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <set>
#include <utility>

#include "lib/os_error.h"
#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::font_dirs";

using FileId = std::pair<dev_t, ino_t>;

bool is_inside(const std::string& path, const std::string& dir) {
  // The trailing slash makes this a whole-component prefix check: "/a/b/c" is inside "/a/b" but
  // "/a/bc" is not, and a folder is never inside itself.
  const std::string prefix = dir.ends_with('/') ? dir : dir + "/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

class Walker {
 public:
  Status walk(const std::string& dir, bool top) {
    struct stat dir_info;
    // stat follows links, so a link to a folder is walked as that folder, and its identity is what
    // gets recorded.
    if (stat(dir.c_str(), &dir_info) != 0) return failure(dir, errno, top);
    // A folder met again (through a link or an overlapping folder) was walked already.
    if (!visited_dirs_.insert({dir_info.st_dev, dir_info.st_ino}).second) return {};
    std::unique_ptr<DIR, DirCloser> handle(opendir(dir.c_str()));
    if (!handle) return failure(dir, errno, top);
    const std::string prefix = dir.ends_with('/') ? dir : dir + "/";
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(handle.get());
      if (!entry) {
        if (errno != 0) return failure(dir, errno, top);
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = prefix + std::string(name);
      struct stat info;
      // An entry that cannot be stat'ed is skipped without a log line.
      if (stat(path.c_str(), &info) != 0) continue;  // a dangling link
      if (S_ISDIR(info.st_mode)) {
        // A sub-folder's failure only comes back here when it is not handled by failure(), which
        // for non-top folders logs and answers success.
        auto walked = walk(path, false);
        if (!walked.ok()) return walked;
      } else if (S_ISREG(info.st_mode) && seen_files_.insert({info.st_dev, info.st_ino}).second) {
        files_.push_back(path);
      }
    }
    return {};
  }

  // Moves the collected list out, leaving the walker's own list empty.
  std::vector<std::string> take_files() { return std::move(files_); }

 private:
  // Only the top folders' failures end the listing; a sub-folder is skipped.
  Status failure(const std::string& dir, int error_number, bool top) {
    if (top) return os_error(error_number);
    log_warn(LOG_TARGET, "Skipping unreadable font folder {}: {}", dir, os_error_text(error_number));
    return {};
  }

  std::set<FileId> visited_dirs_;
  std::set<FileId> seen_files_;
  std::vector<std::string> files_;
};

}  // namespace

Result<std::vector<std::string>> get_user_font_dirs() {
  const std::vector<std::string> configured = platform::font_dirs();
  std::vector<std::string> dirs;
  for (const auto& dir : configured) {
    bool nested = false;
    // Each folder is compared with every configured one, itself included, which is harmless
    // because is_inside is false for equal paths; an exact duplicate is kept and later walked only
    // once.
    for (const auto& other : configured) nested = nested || is_inside(dir, other);
    if (!nested) dirs.push_back(dir);
  }
  // No configured folders at all is an error rather than an empty list.
  if (dirs.empty()) return make_error("Cannot get user's font directory");
  return dirs;
}

Result<std::vector<std::string>> list_files_below(const std::vector<std::string>& dirs) {
  Walker walker;
  for (const auto& dir : dirs) {
    auto walked = walker.walk(dir, true);
    if (!walked.ok()) return std::move(walked).error();
  }
  return walker.take_files();
}

}  // namespace trevanquil
