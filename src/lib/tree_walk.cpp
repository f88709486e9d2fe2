#include "lib/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>
#include <vector>

#include "lib/paths.h"

namespace trevanquil {
namespace {

struct ListedEntry {
  std::string name;
  unsigned char type;
};

// The whole listing is read and the folder closed at once, so a deep tree holds no
// open descriptor per level.
// The folder's descriptor stays open while its entries are visited, so each entry costs
// one lookup of its own name rather than of its whole path. A tree deeper than the
// descriptors allow falls back to whole paths.
struct Frame {
  std::string path;
  std::pair<dev_t, ino_t> id;
  std::vector<ListedEntry> entries;
  size_t next = 0;
  int fd = -1;
};

// Reads the listing; answers 0 or the errno that stopped it (entries read before stay).
int read_listing(const std::string& folder, int& folder_fd, std::vector<ListedEntry>& entries) {
  folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int listing_fd = folder_fd >= 0 ? ::dup(folder_fd) : -1;
  DIR* dir = listing_fd >= 0 ? ::fdopendir(listing_fd) : ::opendir(folder.c_str());
  if (!dir) {
    const int failure = errno;
    if (listing_fd >= 0) ::close(listing_fd);
    if (folder_fd >= 0) ::close(folder_fd);
    folder_fd = -1;
    return failure;
  }
  int failure = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      failure = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), entry->d_type});
  }
  ::closedir(dir);
  return failure;
}

}  // namespace

Status walk_tree(const std::string& root, const struct stat& root_info, TreeWalkVisitor& visitor) {
  std::vector<Frame> stack;
  // Every real folder listed so far: one met again through another link is not listed
  // again, which ends link cycles and keeps trees of links to shared folders linear.
  std::set<std::pair<dev_t, ino_t>> entered;

  auto push = [&](const std::string& folder, const struct stat& info) -> Status {
    Frame frame{folder, {info.st_dev, info.st_ino}, {}, 0, -1};
    if (const int failure = read_listing(folder, frame.fd, frame.entries); failure != 0) {
      auto handled = visitor.on_listing_error(folder, failure);
      if (!handled || frame.entries.empty()) {
        if (frame.fd >= 0) ::close(frame.fd);
        return handled;
      }
    }
    entered.insert(frame.id);
    stack.push_back(std::move(frame));
    return {};
  };

  // Descriptors of folders still on the stack are closed on every way out.
  struct CloseAll {
    std::vector<Frame>& frames;
    ~CloseAll() {
      for (auto& frame : frames) {
        if (frame.fd >= 0) ::close(frame.fd);
      }
    }
  } close_all{stack};

  if (auto pushed = push(root, root_info); !pushed) return pushed;
  WalkItem item;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.entries.size()) {
      if (frame.fd >= 0) ::close(frame.fd);
      stack.pop_back();
      continue;
    }
    const ListedEntry& entry = frame.entries[frame.next++];
    item.path = join_path(frame.path, entry.name);
    item.name = entry.name;
    item.is_link = entry.type == DT_LNK;
    const int at = frame.fd >= 0 ? frame.fd : AT_FDCWD;
    const char* name = frame.fd >= 0 ? entry.name.c_str() : item.path.c_str();
    if (entry.type == DT_UNKNOWN) {
      struct stat own;
      item.is_link = ::fstatat(at, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
    }
    item.stat_error = ::fstatat(at, name, &item.info, 0) == 0 ? 0 : errno;

    auto step = visitor.on_entry(item);
    if (!step) return std::move(step).error();
    if (*step == WalkStep::Stop) return {};
    if (*step != WalkStep::Enter || item.stat_error != 0 || !S_ISDIR(item.info.st_mode)) continue;
    if (entered.count({item.info.st_dev, item.info.st_ino})) continue;
    const std::string folder = item.path;
    const struct stat folder_info = item.info;
    if (auto pushed = push(folder, folder_info); !pushed) return pushed;
  }
  return {};
}

}  // namespace trevanquil
