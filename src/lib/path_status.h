#pragma once
// Questions about a path's file-system entry, links followed.

#include <string>

namespace trevanquil {

// Whether the entry's metadata can be read (it exists and is reachable; a folder counts).
bool metadata_readable(const std::string& path);

// Whether the entry exists and is a folder.
bool is_directory_path(const std::string& path);

}  // namespace trevanquil
