#include "lib/path_delete.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "lib/os_error.h"
#include "lib/path_inside.h"
#include "lib/paths.h"

namespace trevanquil {
namespace {

std::string current_dir() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::optional<std::string> real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

Status remove_for_good(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return {};
  if (S_ISDIR(info.st_mode)) {
    std::error_code error;
    std::filesystem::remove_all(path, error);  // removes links as links, never enters them
    if (error) return os_error(error.value());
    return {};
  }
  if (::unlink(path.c_str()) != 0) return os_error(errno);
  return {};
}

}  // namespace

bool is_inside_app_data(const std::string& path, const std::string& app_data_dir) {
  const std::string here = current_dir();
  if (!is_same_or_inside(path, app_data_dir, here)) return false;
  const auto parts = normalised_components(path, here);
  if (parts == normalised_components(app_data_dir, here)) return true;  // the folder itself
  // The path's own last component is not followed (a link there is removed as a link);
  // the folders above it are, and they must really lie inside the application data.
  std::string parent;
  for (size_t i = 0; i + 1 < parts.size(); ++i) parent += "/" + parts[i];
  const auto real_parent = real_path(parent.empty() ? "/" : parent);
  if (!real_parent) return true;  // nothing exists there: nothing is removed
  const auto real_app_data = real_path(app_data_dir);
  return real_app_data && is_same_or_inside(*real_parent, *real_app_data, "/");
}

Result<uint64_t> delete_paths(const std::vector<std::string>& paths, const std::string& app_data_dir,
                              const TrashFunction& trash) {
  uint64_t handled = 0;
  std::vector<std::string> to_trash;
  for (const auto& path : paths) {
    if (!is_inside_app_data(path, app_data_dir)) {
      to_trash.push_back(path);
      continue;
    }
    if (auto removed = remove_for_good(path); !removed) return std::move(removed).error();
    handled += 1;
  }
  for (const auto& path : to_trash) {
    if (auto trashed = trash(path); !trashed) return std::move(trashed).error();
    handled += 1;
  }
  return handled;
}

}  // namespace trevanquil
