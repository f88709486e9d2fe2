#pragma once
// Copying and moving one file. Neither ever destroys the input: copying a file onto
// itself (the same device and inode, through any name) is refused, and a copy lands
// through a temporary file, so a failed copy leaves the old output as it was.

#include <string>

#include "lib/result.h"

namespace trevanquil {

// Copies the regular file `from` over `to` (links followed; the mode comes along).
// A missing input or a folder fails with the OS error; the same file with
// "Cannot copy a file onto itself: \"<to>\"".
Status copy_file(const std::string& from, const std::string& to);

// Renames `from` to `to`, replacing a file there. When the rename fails for any reason,
// copies and then deletes the input; a failed delete leaves the copy in place.
Status move_file(const std::string& from, const std::string& to);

// Creates the parent folder of `path` with its ancestors when it cannot be read; a path
// without a parent needs nothing.
Status create_missing_parent(const std::string& path);

}  // namespace trevanquil
