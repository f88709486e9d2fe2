#pragma once
// Listing the entries of one folder whose names match a regular expression.

#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// The names (or, with `is_full_path`, the folder joined with the names) of the folder's
// entries, one level deep and in listing order, whose name the pattern matches anywhere
// (anchor with ^ and $ for whole names). `ignore_file` drops regular files and
// `ignore_dir` folders, both by the listing's own type: links are neither and stay.
// A folder that is missing or is a file gives an empty list, without compiling the
// pattern. Fails with the pattern's compile error, "Error reading directory:<folder>.
// <OS error>" when the listing cannot be opened, or the OS error of reading an entry's
// type. An unreadable entry is logged and ends the listing.
Result<std::vector<std::string>> find_in_dir(std::string_view folder, std::string_view pattern, bool is_full_path,
                                             bool ignore_file, bool ignore_dir);

}  // namespace trevanquil
