#include "lib/os_error_debug.h"

#include <fmt/format.h>
#include <string.h>

#include <cerrno>
#include <string_view>

namespace trevanquil {
namespace {

std::string_view error_kind(int error_number) {
  switch (error_number) {
    case ENOENT: return "NotFound";
    case EACCES:
    case EPERM: return "PermissionDenied";
    case EEXIST: return "AlreadyExists";
    case ENOTDIR: return "NotADirectory";
    case EISDIR: return "IsADirectory";
    case ENOTEMPTY: return "DirectoryNotEmpty";
    case EROFS: return "ReadOnlyFilesystem";
    case ELOOP: return "FilesystemLoop";
    case ENOSPC: return "StorageFull";
    case EXDEV: return "CrossesDevices";
    case ENAMETOOLONG: return "InvalidFilename";
    case EINVAL: return "InvalidInput";
    case EINTR: return "Interrupted";
    case EBUSY: return "ResourceBusy";
    case ETXTBSY: return "ExecutableFileBusy";
    case ENOMEM: return "OutOfMemory";
    default: return "Uncategorized";
  }
}

}  // namespace

std::string os_error_debug_form(int error_number) {
  char buffer[256];
  const char* message = strerror_r(error_number, buffer, sizeof buffer);
  std::string quoted;
  for (const char* c = message; *c; ++c) {
    if (*c == '"' || *c == '\\') quoted += '\\';
    quoted += *c;
  }
  return fmt::format("Os {{ code: {}, kind: {}, message: \"{}\" }}", error_number, error_kind(error_number), quoted);
}

}  // namespace trevanquil
