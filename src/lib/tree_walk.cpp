#include "lib/tree_walk.h"

#include <dirent.h>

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
struct Frame {
  std::string path;
  std::pair<dev_t, ino_t> id;
  std::vector<ListedEntry> entries;
  size_t next = 0;
};

// Reads the listing; answers 0 or the errno that stopped it (entries read before stay).
int read_listing(const std::string& folder, std::vector<ListedEntry>& entries) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno;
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
  std::set<std::pair<dev_t, ino_t>> inside;

  auto push = [&](const std::string& folder, const struct stat& info) -> Status {
    Frame frame{folder, {info.st_dev, info.st_ino}, {}, 0};
    if (const int failure = read_listing(folder, frame.entries); failure != 0) {
      if (auto handled = visitor.on_listing_error(folder, failure); !handled) return handled;
      if (frame.entries.empty()) return {};
    }
    inside.insert(frame.id);
    stack.push_back(std::move(frame));
    return {};
  };

  if (auto pushed = push(root, root_info); !pushed) return pushed;
  WalkItem item;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.entries.size()) {
      inside.erase(frame.id);
      stack.pop_back();
      continue;
    }
    const ListedEntry& entry = frame.entries[frame.next++];
    item.path = join_path(frame.path, entry.name);
    item.name = entry.name;
    item.is_link = entry.type == DT_LNK;
    if (entry.type == DT_UNKNOWN) {
      struct stat own;
      item.is_link = ::lstat(item.path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    }
    item.stat_error = ::stat(item.path.c_str(), &item.info) == 0 ? 0 : errno;

    auto step = visitor.on_entry(item);
    if (!step) return std::move(step).error();
    if (*step == WalkStep::Stop) return {};
    if (*step != WalkStep::Enter || item.stat_error != 0 || !S_ISDIR(item.info.st_mode)) continue;
    if (inside.count({item.info.st_dev, item.info.st_ino})) continue;  // a link cycle
    const std::string folder = item.path;
    const struct stat folder_info = item.info;
    if (auto pushed = push(folder, folder_info); !pushed) return pushed;
  }
  return {};
}

}  // namespace trevanquil
