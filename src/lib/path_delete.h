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

// Whether `path` is the application-data folder or lies below it: by whole normalised
// components, and only when its real parent folder (links followed) is inside the real
// application-data folder too, so a link inside it never leads a permanent delete out.
bool is_inside_app_data(const std::string& path, const std::string& app_data_dir);

// First removes, in order, the paths inside `app_data_dir` (a folder with everything
// below it, never entering links; missing paths count too), then sends the others to
// the trash one by one. The first failure ends the call with its error text; what was
// done before stays done, and a path the trash refused is never deleted instead.
// Answers how many paths were handled.
Result<uint64_t> delete_paths(const std::vector<std::string>& paths, const std::string& app_data_dir,
                              const TrashFunction& trash);

}  // namespace trevanquil
