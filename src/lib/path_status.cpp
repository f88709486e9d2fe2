/*
 * Both answers come from stat, so links are followed and any failure reads as false.
 */
#include "lib/path_status.h"

#include <sys/stat.h>

namespace trevanquil {

bool metadata_readable(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool is_directory_path(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace trevanquil
