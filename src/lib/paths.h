#pragma once
// Path helpers shared by the command handlers and the definition loaders. Paths are
// taken apart by our own string rules ("/" separates; runs of separators count as one;
// a trailing separator is ignored), not by std::filesystem::path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// The parent: the path up to, not including, its last component ("" for a single
// relative component, "/" for a single absolute one); nullopt when the path has no
// components ("", "/"). "." components are dropped except as the first of a relative path.
std::optional<std::string> parent_path(std::string_view path);

// The last component when it is an ordinary name (not "." or ".."); nullopt otherwise.
std::optional<std::string> file_name_of(std::string_view path);

// `part` appended to `base` after one "/"; an absolute `part` replaces `base`. No "/" is
// added when `base` is empty or already ends with one; an empty `part` still adds it.
std::string join_path(std::string_view base, std::string_view part);

struct SplitPath {
  std::string dir;   // the parent folder, empty when there is none
  std::string stem;  // the file name before its last ".", empty when there is no name
  std::string ext;   // the text after the last ".", empty when there is none
};

// Folder, stem and extension of a path; never fails.
SplitPath split_path(std::string_view path);

// The path up to the end of its file name, with the name's extension (after its last ".",
// a leading "." not counting) replaced by `extension`, or ".<extension>" appended when the
// name has none: "a/photo.jpg" -> "a/photo.png", "dir/" -> "dir.png", "dot." -> "dot.png",
// ".hidden" -> ".hidden.png". nullopt when the path has no file name ("", "/", "a/..").
std::optional<std::string> with_extension(std::string_view path, std::string_view extension);

// Creates the parent folder of `path` with its missing ancestors.
// Fails with "Failed to get parent dir" or the OS error.
Status ensure_parent_dir(std::string_view path);

// <folder>/<uuid v4>.<extension> (no trailing "." when the extension is empty); creates
// the folder. The file itself is neither created nor reserved. Fails with the OS error of
// the folder's creation, or "Failed to get temporary file path" when the path is not
// valid UTF-8 (the folder stays created).
Result<std::string> new_temp_file_path(std::string_view folder, std::string_view extension);

// The home folder written as "~"; never fails.
std::string relative_with_home_dir(std::string_view path);
// A leading "~" expanded to the home folder; never fails.
std::string absolute_with_home_dir(std::string_view path);

// A path naming nothing that exists, made from `path` by numbering; never fails.
std::string make_unused_path(std::string_view path, std::optional<std::string_view> extension = std::nullopt);

// Names of the folder's sub-folders; an unreadable folder gives an empty list.
std::vector<std::string> list_sub_dir_names(std::string_view folder);

}  // namespace trevanquil
