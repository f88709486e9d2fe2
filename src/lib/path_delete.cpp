#include "lib/path_delete.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "lib/fd_io.h"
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

// The path the kernel keeps for an open folder: every link in it resolved.
std::optional<std::string> descriptor_path(int fd) {
  char buffer[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer || buffer[0] != '/') return std::nullopt;
  return std::string(buffer, static_cast<size_t>(length));
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool is_missing(int error_number) { return error_number == ENOENT || error_number == ENOTDIR; }

// Where a path text leads, as the kernel finds it when the decision is taken.
struct Target {
  ScopedFd parent{-1};    // the entry's real parent folder, held open (O_PATH); -1 when it does not exist
  std::string name;       // the entry's own name in `parent`, never followed
  std::string real_path;  // the real parent joined with `name`
};

// Splits off the last component, trailing separators dropped: "a/b/" -> ("a", "b"),
// "b" -> (".", "b"), "/b" -> ("/", "b"), "/" -> ("/", "").
std::pair<std::string, std::string> split_last(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  if (path == "/") return {"/", ""};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

Result<Target> find_target(const std::string& path) {
  auto [folder, name] = split_last(path);
  if (name.empty() || name == "." || name == "..") {
    // The text names a folder through "." or "..": the folder it really reaches decides.
    ScopedFd whole(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (whole.get() < 0) return is_missing(errno) ? Result<Target>(Target{}) : os_error(errno);
    const auto real = descriptor_path(whole.get());
    if (!real) return make_error("Cannot tell the real path of " + path);
    if (*real == "/") return Target{ScopedFd(-1), "", "/"};
    return find_target(*real);
  }
  Target target;
  target.parent = ScopedFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (target.parent.get() < 0) return is_missing(errno) ? Result<Target>(Target{}) : os_error(errno);
  const auto real_parent = descriptor_path(target.parent.get());
  if (!real_parent) return make_error("Cannot tell the real path of " + folder);
  target.real_path = join_path(*real_parent, name);
  target.name = std::move(name);
  return target;
}

// Whether an entry stands at `name` in `parent` (the entry itself, not where a link leads).
Result<bool> entry_exists(const Target& target, struct stat& info) {
  if (target.parent.get() < 0) return false;
  if (::fstatat(target.parent.get(), target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (is_missing(errno)) return false;
  return os_error(errno);
}

// Removes the entry `name` of the open folder `parent` and, for a folder, everything
// below it. Names are looked up one by one relative to folders already open and links
// are removed as links, so the removal never leaves the tree it started in.
Status remove_entry_at(int parent, const std::string& name, const struct stat& info) {
  if (!S_ISDIR(info.st_mode)) {
    if (::unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT) return os_error(errno);
    return {};
  }
  ScopedFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) return os_error(errno);
  std::vector<std::string> names;
  {
    const int listing_fd = ::dup(folder.get());
    if (listing_fd < 0) return os_error(errno);
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(listing_fd));
    if (!listing) {
      const int error = errno;
      ::close(listing_fd);
      return os_error(error);
    }
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(listing.get());
      if (!entry) {
        if (errno != 0) return os_error(errno);
        break;
      }
      const std::string_view entry_name = entry->d_name;
      if (entry_name != "." && entry_name != "..") names.emplace_back(entry_name);
    }
  }
  for (const auto& child : names) {
    struct stat child_info;
    if (::fstatat(folder.get(), child.c_str(), &child_info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return os_error(errno);
    }
    if (auto removed = remove_entry_at(folder.get(), child, child_info); !removed) return removed;
  }
  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return os_error(errno);
  return {};
}

// What becomes of one path: removed for good (inside), counted (missing inside), or
// sent to the trash under its real path (outside; the raw text when nothing is there).
struct Decision {
  bool inside = false;
  bool exists = false;
  struct stat info {};
  Target target;
};

Result<Decision> decide(const std::string& path, const std::string& app_data_dir,
                        const std::optional<std::string>& real_app_data) {
  auto target = find_target(path);
  if (!target) return std::move(target).error();
  Decision decision;
  auto exists = entry_exists(*target, decision.info);
  if (!exists) return std::move(exists).error();
  decision.exists = *exists;
  if (target->parent.get() >= 0 && real_app_data) {
    decision.inside = is_same_or_inside(target->real_path, *real_app_data, "/");
  } else if (!decision.exists) {
    // No real folder to decide on and nothing to remove: the text decides whether the
    // path counts as done or goes on to the trash (which reports it missing).
    decision.inside = is_same_or_inside(path, app_data_dir, current_dir());
  }
  decision.target = std::move(*target);
  return decision;
}

}  // namespace

bool is_inside_app_data(const std::string& path, const std::string& app_data_dir) {
  const auto decision = decide(path, app_data_dir, real_path(app_data_dir));
  return decision && decision->inside;
}

Result<uint64_t> delete_paths(const std::vector<std::string>& paths, const std::string& app_data_dir,
                              const TrashFunction& trash) {
  const auto real_app_data = real_path(app_data_dir);
  uint64_t handled = 0;
  std::vector<std::string> to_trash;
  for (const auto& path : paths) {
    auto decision = decide(path, app_data_dir, real_app_data);
    if (!decision) return std::move(decision).error();
    if (!decision->inside) {
      to_trash.push_back(decision->exists ? decision->target.real_path : path);
      continue;
    }
    if (decision->exists) {
      const Target& target = decision->target;
      struct stat followed;
      // A link whose target is gone names nothing that exists: it stays, as a missing path.
      const bool dangling = S_ISLNK(decision->info.st_mode) &&
                            ::fstatat(target.parent.get(), target.name.c_str(), &followed, 0) != 0;
      if (!dangling) {
        if (auto removed = remove_entry_at(target.parent.get(), target.name, decision->info); !removed) {
          return std::move(removed).error();
        }
      }
    }
    handled += 1;
  }
  for (const auto& path : to_trash) {
    if (auto trashed = trash(path); !trashed) return std::move(trashed).error();
    handled += 1;
  }
  return handled;
}

}  // namespace trevanquil
