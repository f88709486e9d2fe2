#pragma once
// Where the system's and the user's fonts live, and the font files below those folders.

#include <string>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// The existing font folders of the system's font configuration (user and system), read
// afresh on every call, without those inside another listed folder (the walk reaches
// them); none at all fails with "Cannot get user's font directory".
Result<std::vector<std::string>> get_user_font_dirs();

// Every regular file (links followed) below the folders, walked recursively in listing
// order; each file appears once even when links or overlapping folders reach it twice,
// and links that lead back up a walk end it. A top folder that cannot be listed fails
// with the OS error text; a sub-folder that cannot be listed is skipped and logged.
Result<std::vector<std::string>> list_files_below(const std::vector<std::string>& dirs);

}  // namespace trevanquil
