#pragma once
// What the file system says about one path, and the deep merge of JSON values used to
// copy metadata answers.

#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// {"PathName", "PathType", "LinkTarget" (links only), "FileSize", "FileModifyDate",
//  "FileCreateDate", "FileAccessDate"}, every value a text. Dates are local time
// "%Y-%m-%d %H:%M:%S %:z"; the creation date is the birth time, or the modification time
// where the file system keeps none. Fails with "File not found" when the path (links
// followed) cannot be examined.
Result<Json> get_basic_attributes(const std::string& path);

// ExifTool's grouped description of the path, copied into a fresh object. Fails with
// "Path not exist" when the path (links followed) cannot be examined; an ExifTool
// failure is only logged and gives {}.
Result<Json> get_file_metadata(const std::string& path);

// Merges `source` into `target`: objects member by member, anything else replaced whole.
void merge_json_values(Json& target, const Json& source);

// Formats seconds since the epoch as local time "%Y-%m-%d %H:%M:%S %:z".
std::string format_local_time(int64_t seconds);

}  // namespace trevanquil
