#pragma once
// Deleting, for good, the files below selected paths whose name or path text matches
// one of the caller's regular expressions. Folders are walked, never deleted.

#include <string>
#include <vector>

#include "lib/regex.h"
#include "lib/result.h"

namespace trevanquil {

// Compiled name and path patterns. Matching is an unanchored search.
class ClearPatterns {
 public:
  enum class Kind { Name, Path };

  // Compiles `text` and adds it after the patterns of its kind. A pattern the engine
  // refuses fails with "Invalid include name patterns:String(\"..\"),error:Syntax(..)"
  // (or "path"), and nothing is added.
  Status add(Kind kind, const std::string& text);

  bool empty() const { return name_patterns_.empty() && path_patterns_.empty(); }
  // Whether a name pattern matches `name` or a path pattern matches `path`; an error when
  // a pattern runs into the engine's match limit.
  Result<bool> matches(std::string_view name, std::string_view path) const;

 private:
  std::vector<Regex> name_patterns_;
  std::vector<Regex> path_patterns_;
};

// "name" or "path", as the messages about patterns name the kind.
std::string_view clear_pattern_kind_word(ClearPatterns::Kind kind);

// Deletes the matching regular files at or below `path` and answers how many. The given
// path is followed when it is a link; links to folders met inside the tree are not entered
// (a link to the home folder must not get it emptied), while a matching link to a file is
// deleted as a link. Missing paths and names that are not UTF-8 are skipped; folders that
// cannot be listed are logged and skipped; a failed delete ends the call with its OS error.
Result<uint64_t> clear_files(const std::string& path, const ClearPatterns& patterns);

}  // namespace trevanquil
