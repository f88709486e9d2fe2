#pragma once
// Deleting paths the way "path.delete" does: what lies inside the application-data folder
// is removed for good, everything else goes to the trash.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// Moves one path to the trash; answers the trash's error.
using TrashFunction = std::function<Status(const std::string& path)>;

// Whether `path` counts as inside the application-data folder: the entry it names, found
// as the kernel finds it (every link before its last component resolved, "." and ".."
// taken after the links they follow), is the real application-data folder or lies below
// it. The last component itself is not followed: a link there is inside as a link. When
// nothing stands at the path, its text decides, by whole normalised components.
bool is_inside_app_data(const std::string& path, const std::string& app_data_dir);

// First removes, in order, the paths inside `app_data_dir` (a folder with everything
// below it, never entering links; missing paths count too), then sends the others to
// the trash one by one, each under its real path. A removal acts on the very folder
// that was checked (held open) and never follows a link, so nothing outside the
// application-data folder is ever removed for good. The first failure ends the call
// with its error text; what was done before stays done, and a path the trash refused is
// never deleted instead. Answers how many paths were handled.
Result<uint64_t> delete_paths(const std::vector<std::string>& paths, const std::string& app_data_dir,
                              const TrashFunction& trash);

}  // namespace trevanquil
