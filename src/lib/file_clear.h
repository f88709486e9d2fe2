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
  bool empty() const { return name_patterns_.empty() && path_patterns_.empty(); }
  // Whether a name pattern matches `name` or a path pattern matches `path`; an error when
  // a pattern runs into the engine's match limit.
  Result<bool> matches(std::string_view name, std::string_view path) const;

 private:
  friend Result<ClearPatterns> compile_clear_patterns(const std::vector<std::string>&,
                                                      const std::vector<std::string>&);
  std::vector<Regex> name_patterns_;
  std::vector<Regex> path_patterns_;
};

// Compiles the name patterns, then the path patterns. A pattern the engine refuses fails
// with "Invalid include name patterns:String(\"..\"),error:Syntax(..)" (or "path").
Result<ClearPatterns> compile_clear_patterns(const std::vector<std::string>& name_patterns,
                                             const std::vector<std::string>& path_patterns);

// Deletes the matching regular files at or below `path` and answers how many. The given
// path is followed when it is a link; links to folders met inside the tree are not entered
// (a link to the home folder must not get it emptied), while a matching link to a file is
// deleted as a link. Missing paths and names that are not UTF-8 are skipped; folders that
// cannot be listed are logged and skipped; a failed delete ends the call with its OS error.
Result<uint64_t> clear_files(const std::string& path, const ClearPatterns& patterns);

}  // namespace trevanquil
