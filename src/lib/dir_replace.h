#pragma once
// Folder operations of the data-pack updater.

#include <string>

#include "lib/result.h"

namespace trevanquil {

// Removes the folder with everything in it (links are removed, not followed); a missing
// path is fine. The error is the OS error text.
Status remove_dir_all(const std::string& path);

// Puts the folder `replacement` at `target` in one step: an existing target is exchanged
// with it atomically (the old content then stands at `replacement`), a missing target is
// simply renamed to. Both must be on one file system. The error is the OS error text;
// on failure the target is as it was.
Status put_dir_in_place(const std::string& replacement, const std::string& target);

}  // namespace trevanquil
