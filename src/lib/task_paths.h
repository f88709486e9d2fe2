#pragma once
// What the interface needs to know about the user's selection: one entry per path, the
// extension tokens of the selection, and whether several files or folders are involved.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct TaskPathEntry {
  std::string full;      // the path exactly as received
  std::string rel_full;  // the home folder written as "~"
  std::string dir;
  std::string stem;
  std::string ext;  // case kept; empty for a folder
  bool is_dir = false;
  bool is_file = false;
  bool is_exist = false;
};

TaskPathEntry make_task_path_entry(const std::string& path);
Json task_path_entry_to_json(const TaskPathEntry& entry);
// Byte-wise by "full".
bool compare_by_full_path(const TaskPathEntry& a, const TaskPathEntry& b);

// Lower-cased extensions met below the paths (at most 100), plus "/paths", "/file",
// "/files", "/dir" and "/dirs". No further selected path is started once
// `limit_walk_file` files have been walked.
std::set<std::string> get_all_extensions(const std::set<std::string>& paths, uint32_t limit_walk_file);

// The walk of one selected path; a folder that cannot be listed ends it with that error.
Status collect_extensions(const std::string& path, uint32_t& walked, std::set<std::string>& tokens);

// Adds the files and folders at and below the paths to the counters; stops as soon as
// both exceed one (only zero, one or more is ever asked).
void count_path_kinds(const std::vector<std::string>& paths, uint64_t& files, uint64_t& dirs);

}  // namespace trevanquil
