#pragma once
// Creating a folder with its missing ancestors.

#include <string>

#include "lib/result.h"

namespace trevanquil {

// Creates `path` and its missing ancestors; a folder that exists already is fine. Links
// in the path are followed (it is the caller's own path). The error is the OS error text.
Status create_dir_all(const std::string& path);

}  // namespace trevanquil
