#include "lib/create_dirs.h"

#include <sys/stat.h>

#include <cerrno>

#include "lib/os_error.h"

namespace trevanquil {

Status create_dir_all(const std::string& path) {
  if (path.empty()) return os_error(ENOENT);
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return os_error(errno);
    if (end == std::string::npos) break;
  }
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return os_error(errno);
  if (!S_ISDIR(info.st_mode)) return os_error(ENOTDIR);
  return {};
}

}  // namespace trevanquil
