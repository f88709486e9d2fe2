/*
 * Describes the user's selected paths: make_task_path_entry stats and splits one path, and
 * task_path_entry_to_json turns the entry into JSON with each text made valid UTF-8.
 * get_all_extensions runs collect_extensions on each path, which adds a file's own extension or
 * walks a folder with ExtensionVisitor, all sharing one token set and one walked-file counter. It
 * then counts files and folders with count_path_kinds and KindVisitor, which share the caller's
 * counters through KindCounts, and turns the counts into the "/file", "/files", "/dir" and "/dirs"
 * tokens.
 */
#include "lib/task_paths.h"

#include <sys/stat.h>

#include "lib/os_error.h"
#include "lib/paths.h"
#include "lib/quoted_path.h"
#include "lib/unicode_case.h"
#include "lib/tree_walk.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::task_paths";
constexpr size_t EXTENSION_CAP = 100;

// The extension is repaired to valid UTF-8 before lower-casing; a path with no extension adds
// nothing.
void add_extension_of(std::string_view path, std::set<std::string>& tokens) {
  const std::string ext = split_path(path).ext;
  if (!ext.empty()) tokens.insert(to_lower_unicode(to_valid_utf8(ext)));
}

class ExtensionVisitor : public TreeWalkVisitor {
 public:
  ExtensionVisitor(uint32_t& walked, std::set<std::string>& tokens) : walked_(walked), tokens_(tokens) {}

  Result<WalkStep> on_entry(const WalkItem& item) override {
    // An entry with a non-UTF-8 path or a failed stat is neither scanned nor entered, so its whole
    // subtree is skipped.
    if (!is_valid_utf8(item.path) || item.stat_error != 0) return WalkStep::Next;
    // At the cap every entry answers Next rather than Stop, so no further folder is entered and
    // the walk only finishes the listings already open.
    if (tokens_.size() >= EXTENSION_CAP) return WalkStep::Next;
    if (S_ISREG(item.info.st_mode)) {
      walked_ += 1;
      add_extension_of(item.path, tokens_);
      return WalkStep::Next;
    }
    return S_ISDIR(item.info.st_mode) ? WalkStep::Enter : WalkStep::Next;
  }

  // Turning the errno into an error ends the walk, and collect_extensions returns that error.
  Status on_listing_error(const std::string&, int error_number) override { return os_error(error_number); }

 private:
  uint32_t& walked_;
  std::set<std::string>& tokens_;
};

struct KindCounts {
  uint64_t& files;
  uint64_t& dirs;
  bool enough() const { return files > 1 && dirs > 1; }
};

class KindVisitor : public TreeWalkVisitor {
 public:
  explicit KindVisitor(KindCounts counts) : counts_(counts) {}

  Result<WalkStep> on_entry(const WalkItem& item) override {
    // The check comes before counting, so the walk ends on the first entry met after both counters
    // pass one.
    if (counts_.enough()) return WalkStep::Stop;
    if (item.stat_error != 0) return WalkStep::Next;
    if (S_ISREG(item.info.st_mode)) {
      counts_.files += 1;
    } else if (S_ISDIR(item.info.st_mode)) {
      counts_.dirs += 1;
      return WalkStep::Enter;
    }
    return WalkStep::Next;
  }

  // Success skips the rest of an unreadable folder without failing the count.
  Status on_listing_error(const std::string&, int) override { return {}; }

 private:
  // The copy holds references, so increments here reach the caller's counters.
  KindCounts counts_;
};

std::string set_debug_form(const std::set<std::string>& paths) {
  std::string text = "{";
  bool first = true;
  for (const auto& path : paths) {
    if (!first) text += ", ";
    first = false;
    text += quoted_path(path);
  }
  return text + "}";
}

}  // namespace

TaskPathEntry make_task_path_entry(const std::string& path) {
  TaskPathEntry entry;
  entry.full = path;
  entry.rel_full = relative_with_home_dir(path);
  auto parts = split_path(path);
  struct stat info;
  // stat follows links, so a link to a folder reports is_dir; a missing path or broken link leaves
  // all three flags false.
  entry.is_exist = ::stat(path.c_str(), &info) == 0;
  entry.is_dir = entry.is_exist && S_ISDIR(info.st_mode);
  entry.is_file = entry.is_exist && S_ISREG(info.st_mode);
  entry.dir = std::move(parts.dir);
  entry.stem = std::move(parts.stem);
  entry.ext = entry.is_dir ? std::string() : std::move(parts.ext);
  return entry;
}

Json task_path_entry_to_json(const TaskPathEntry& entry) {
  return Json{{"dir", to_valid_utf8(entry.dir)},         {"ext", to_valid_utf8(entry.ext)},
              {"full", to_valid_utf8(entry.full)},       {"is_dir", entry.is_dir},
              {"is_exist", entry.is_exist},              {"is_file", entry.is_file},
              {"rel_full", to_valid_utf8(entry.rel_full)}, {"stem", to_valid_utf8(entry.stem)}};
}

bool compare_by_full_path(const TaskPathEntry& a, const TaskPathEntry& b) { return a.full < b.full; }

Status collect_extensions(const std::string& path, uint32_t& walked, std::set<std::string>& tokens) {
  struct stat info;
  // A path that cannot be stat'd is skipped as success.
  if (::stat(path.c_str(), &info) != 0) return {};
  if (tokens.size() >= EXTENSION_CAP) return {};
  if (S_ISREG(info.st_mode)) {
    walked += 1;
    add_extension_of(path, tokens);
    return {};
  }
  if (!S_ISDIR(info.st_mode)) return {};
  ExtensionVisitor visitor(walked, tokens);
  return walk_tree(path, info, visitor);
}

void count_path_kinds(const std::vector<std::string>& paths, uint64_t& files, uint64_t& dirs) {
  KindCounts counts{files, dirs};
  for (const auto& path : paths) {
    if (counts.enough()) return;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      // The selected folder is counted here, because walk_tree only visits entries below it.
      dirs += 1;
      KindVisitor visitor(counts);
      (void)walk_tree(path, info, visitor);
    } else if (S_ISREG(info.st_mode)) {
      files += 1;
    }
  }
}

std::set<std::string> get_all_extensions(const std::set<std::string>& paths, uint32_t limit_walk_file) {
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "get_all_extensions for paths: {}. limit_walk_file: {}", set_debug_form(paths),
              limit_walk_file);
  }
  std::set<std::string> tokens;
  uint32_t walked = 0;
  for (const auto& path : paths) {
    // An error ends the walk of this path only; what it found stays.
    (void)collect_extensions(path, walked, tokens);
    // The limit is checked only between paths: with a limit of 10 and a first folder of 50 files,
    // all 50 are scanned, then no further path starts.
    if (walked >= limit_walk_file) break;
  }
  if (paths.size() > 1) tokens.insert("/paths");
  uint64_t files = 0, dirs = 0;
  count_path_kinds(std::vector<std::string>(paths.begin(), paths.end()), files, dirs);
  // Example: one selected folder holding one file gives dirs 1 and files 1, so "/dir" and "/file".
  if (files == 1) tokens.insert("/file");
  if (files > 1) tokens.insert("/files");
  if (dirs == 1) tokens.insert("/dir");
  if (dirs > 1) tokens.insert("/dirs");
  return tokens;
}

}  // namespace trevanquil
