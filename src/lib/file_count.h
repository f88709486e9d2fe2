#pragma once
// Counting files, folders and bytes below selected paths, per extension.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct FileCountStats {
  uint64_t file_quantity = 0;
  uint64_t dir_quantity = 0;  // the walked folder itself included
  uint64_t file_size_sum = 0;
  uint64_t file_type_quantity = 0;  // keys of file_quantity_of_types
  std::map<std::string, uint64_t, std::less<>> file_quantity_of_types;
  std::map<std::string, uint64_t, std::less<>> file_size_of_types;
};

FileCountStats new_file_counter();

// Adds `path` (links followed, folders walked) to `stats`. Any path, entry or listing that
// cannot be read ends the call with its OS error text; a folder met again inside itself
// through a link is not walked a second time.
Status count_path(const std::string& path, FileCountStats& stats);

// Adds every count of `part` to `total`.
void add_file_counter(FileCountStats& total, const FileCountStats& part);

// {"dir_quantity", "file_quantity", "file_quantity_of_types", "file_size_sum",
//  "file_size_of_types", "file_type_quantity"}
Json file_counter_to_json(const FileCountStats& stats);

}  // namespace trevanquil
