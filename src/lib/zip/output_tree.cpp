/*
 * Creates folders and files below one root descriptor, each step relative to its parent's
 * descriptor, so no symbolic link along the path is followed. enter_dirs walks the components from
 * the root, closing each intermediate descriptor as it goes. It caches the last folder's
 * descriptor and path so that files in the same folder reuse it; that cached descriptor is closed
 * when another path is asked for or the tree is destroyed. create_file then opens a name inside
 * the folder it returned.
 */
#include "lib/zip/output_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/os_error.h"

namespace trevanquil::zip {
namespace {

Error refused_link() { return make_error("Not following the symbolic link that stands there"); }

// Enters (creating when missing) the folder `name` below `parent`, never through a link.
Result<int> enter_child(int parent, const std::string& name) {
  // EEXIST is accepted because the name may already be a folder, or something else that the openat
  // below then rejects.
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return os_error(errno);
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return fd;
  // errno is saved first because fstatat may overwrite it. A link standing at the name gets its
  // own message, and any other cause reports the saved error.
  const int error = errno;
  struct stat info;
  if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
    return refused_link();
  }
  return os_error(error);
}

}  // namespace

Result<OutputTree> OutputTree::open(const std::string& root) {
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return os_error(errno);
  return OutputTree(fd);
}

OutputTree::OutputTree(OutputTree&& other) noexcept
    : root_fd_(other.root_fd_), cached_components_(std::move(other.cached_components_)), cached_fd_(other.cached_fd_) {
  other.root_fd_ = -1;
  other.cached_fd_ = -1;
}

OutputTree::~OutputTree() {
  forget_cached_dir();
  if (root_fd_ >= 0) ::close(root_fd_);
}

void OutputTree::forget_cached_dir() {
  if (cached_fd_ >= 0) ::close(cached_fd_);
  cached_fd_ = -1;
  cached_components_.clear();
}

Result<int> OutputTree::enter_dirs(std::span<const std::string> components) {
  if (components.empty()) return root_fd_;
  // Only an identical component list hits the cache; a mere prefix of it does not, and the walk
  // starts over from the root.
  if (cached_fd_ >= 0 && std::equal(components.begin(), components.end(), cached_components_.begin(),
                                    cached_components_.end())) {
    return cached_fd_;
  }
  forget_cached_dir();
  int current = root_fd_;
  for (const auto& name : components) {
    auto child = enter_child(current, name);
    // Each intermediate descriptor is closed once its child is open or has failed, and the root
    // descriptor is never closed here.
    if (current != root_fd_) ::close(current);
    if (!child) return child;
    current = *child;
  }
  cached_fd_ = current;
  cached_components_.assign(components.begin(), components.end());
  return current;
}

Result<int> OutputTree::create_file(int dir_fd, const std::string& name) {
  // O_NONBLOCK keeps a FIFO standing there from blocking the open; regular files ignore it.
  constexpr int FLAGS = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::openat(dir_fd, name.c_str(), FLAGS, 0666);
  // With O_NOFOLLOW, ELOOP means the name itself is a symbolic link.
  if (fd < 0) return errno == ELOOP ? refused_link() : os_error(errno);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return make_error("Not a regular file");
  }
  // A hard link would carry the new content to its other names: write a new file instead.
  if (info.st_nlink > 1) {
    ::close(fd);
    if (::unlinkat(dir_fd, name.c_str(), 0) != 0) return os_error(errno);
    fd = ::openat(dir_fd, name.c_str(), FLAGS | O_EXCL, 0666);
    if (fd < 0) return os_error(errno);
  } else if (info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return os_error(error);
  }
  return fd;
}

}  // namespace trevanquil::zip
