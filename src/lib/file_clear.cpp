/*
 * Deletes regular files whose name or path text matches caller-supplied regular expressions,
 * either the single file a path names or every regular file found by walking a folder tree.
 * ClearPatterns keeps the compiled name and path patterns that add fills; clear_one_file checks
 * the text is UTF-8, asks matches and unlinks on a hit. ClearVisitor runs that for each walked
 * entry and counts the deletions, and clear_files chooses between the one-file case and the walk.
 * A match error or a failed unlink stops everything, while an unreadable folder is only logged.
 */
#include "lib/file_clear.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/json.h"
#include "lib/os_error.h"
#include "lib/os_error_debug.h"
#include "lib/paths.h"
#include "lib/tree_walk.h"
#include "lib/quoted_path.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::file_clear";

// Wraps the description between two lines of 79 '~' each inside "Syntax(" and ")", so "bad"
// becomes "Syntax(\n" + rule + "\nbad\n" + rule + "\n)".
std::string syntax_error_form(std::string_view description) {
  const std::string rule(79, '~');
  return "Syntax(\n" + rule + "\n" + std::string(description) + "\n" + rule + "\n)";
}

}  // namespace

// Name patterns are tried before path patterns, and the first one that matches or fails decides
// the answer; false only comes back after every pattern of both kinds has missed.
Result<bool> ClearPatterns::matches(std::string_view name, std::string_view path) const {
  for (const auto& pattern : name_patterns_) {
    auto found = regex_is_match(pattern, name);
    if (!found || *found) return found;
  }
  for (const auto& pattern : path_patterns_) {
    auto found = regex_is_match(pattern, path);
    if (!found || *found) return found;
  }
  return false;
}

std::string_view clear_pattern_kind_word(ClearPatterns::Kind kind) {
  return kind == ClearPatterns::Kind::Name ? "name" : "path";
}

Status ClearPatterns::add(Kind kind, const std::string& text) {
  auto compiled = Regex::compile(text);
  if (!compiled) {
    // On a compile failure nothing is stored; the message names the kind, shows the text through
    // its JSON debug form and wraps the engine's message with syntax_error_form.
    return make_error(fmt::format("Invalid include {} patterns:{},error:{}", clear_pattern_kind_word(kind),
                                  debug_form(Json(text)), syntax_error_form(compiled.message())));
  }
  (kind == Kind::Name ? name_patterns_ : path_patterns_).push_back(std::move(*compiled));
  return {};
}

namespace {

// Answers whether the file was deleted; the name must be UTF-8 to be matched at all.
Result<bool> clear_one_file(const std::string& path, const ClearPatterns& patterns) {
  const auto name = file_name_of(path);
  // A path with no last component, or a name or path that is not UTF-8, answers false: it is
  // neither matched nor deleted, and it is not an error.
  if (!name || !is_valid_utf8(*name) || !is_valid_utf8(path)) return false;
  auto matched = patterns.matches(*name, path);
  if (!matched || !*matched) return matched;
  // unlink removes the directory entry itself, so a matching link is deleted and its target is
  // left alone.
  if (::unlink(path.c_str()) != 0) return os_error(errno);
  return true;
}

class ClearVisitor : public TreeWalkVisitor {
 public:
  explicit ClearVisitor(const ClearPatterns& patterns) : patterns_(patterns) {}
  uint64_t deleted = 0;

  Result<WalkStep> on_entry(const WalkItem& item) override {
    // Entries that could not be stat'ed or whose path is not UTF-8 are passed over without an
    // error.
    if (item.stat_error != 0 || !is_valid_utf8(item.path)) return WalkStep::Next;
    // Only real folders are entered; a folder reached through a link is skipped, so the walk never
    // leaves the given tree through a link.
    if (S_ISDIR(item.info.st_mode)) return item.is_link ? WalkStep::Next : WalkStep::Enter;
    if (!S_ISREG(item.info.st_mode)) return WalkStep::Next;
    auto removed = clear_one_file(item.path, patterns_);
    // A match error or failed delete is handed back to walk_tree, which ends the walk with it.
    if (!removed) return std::move(removed).error();
    if (*removed) deleted += 1;
    return WalkStep::Next;
  }

  // Answering success keeps the walk going past a folder that cannot be listed.
  Status on_listing_error(const std::string& folder, int error_number) override {
    log_error(LOG_TARGET, "Error reading directory:{},error:{}", quoted_path(folder), os_error_debug_form(error_number));
    return {};
  }

 private:
  const ClearPatterns& patterns_;
};

}  // namespace

Result<uint64_t> clear_files(const std::string& path, const ClearPatterns& patterns) {
  struct stat info;
  // A path that cannot be stat'ed, such as a missing one, counts as zero deletions rather than an
  // error.
  if (::stat(path.c_str(), &info) != 0) return uint64_t{0};
  if (S_ISREG(info.st_mode)) {
    auto removed = clear_one_file(path, patterns);
    if (!removed) return std::move(removed).error();
    return uint64_t{*removed ? 1u : 0u};
  }
  // Anything that is neither a regular file nor a folder gives zero.
  if (!S_ISDIR(info.st_mode)) return uint64_t{0};
  ClearVisitor visitor(patterns);
  if (auto walked = walk_tree(path, info, visitor); !walked) return std::move(walked).error();
  return visitor.deleted;
}

}  // namespace trevanquil
