#include "lib/dir_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "lib/os_error.h"

namespace trevanquil {

Status remove_dir_all(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error) return os_error(error.value());
  return {};
}

Status put_dir_in_place(const std::string& replacement, const std::string& target) {
  struct stat info;
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return os_error(errno);
    if (::rename(replacement.c_str(), target.c_str()) != 0) return os_error(errno);
    return {};
  }
  if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return os_error(errno);
  // File systems without the exchange: move the old folder aside, then the new one in,
  // and the old one back should that fail.
  const std::string aside = target + ".previous";
  if (auto cleared = remove_dir_all(aside); !cleared) return cleared;
  if (::rename(target.c_str(), aside.c_str()) != 0) return os_error(errno);
  if (::rename(replacement.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::rename(aside.c_str(), target.c_str());
    return os_error(error);
  }
  ::rename(aside.c_str(), replacement.c_str());
  return {};
}

}  // namespace trevanquil
