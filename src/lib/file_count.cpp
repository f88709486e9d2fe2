#include "lib/file_count.h"

#include <sys/stat.h>

#include <cerrno>

#include "lib/os_error.h"
#include "lib/paths.h"
#include "lib/tree_walk.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// The extension of a plain entry name (what split_path gives for its path), without
// building the path's pieces: this runs once per file of trees of millions.
std::string_view name_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
  return name.substr(dot + 1);
}

uint64_t& entry_for(std::map<std::string, uint64_t, std::less<>>& counts, std::string_view key) {
  const auto found = counts.find(key);
  if (found != counts.end()) return found->second;
  return counts.emplace(std::string(key), 0).first->second;
}

// Names are bytes on Linux: a name that is not UTF-8 is counted, its key made readable.
void add_file(FileCountStats& stats, std::string_view extension, uint64_t size) {
  stats.file_quantity += 1;
  stats.file_size_sum += size;
  if (is_valid_utf8(extension)) {
    entry_for(stats.file_quantity_of_types, extension) += 1;
    entry_for(stats.file_size_of_types, extension) += size;
  } else {
    const std::string key = to_valid_utf8(extension);
    entry_for(stats.file_quantity_of_types, key) += 1;
    entry_for(stats.file_size_of_types, key) += size;
  }
}

class CountVisitor : public TreeWalkVisitor {
 public:
  explicit CountVisitor(FileCountStats& stats) : stats_(stats) {}

  Result<WalkStep> on_entry(const WalkItem& item) override {
    if (item.stat_error != 0) return os_error(item.stat_error);
    if (S_ISDIR(item.info.st_mode)) {
      stats_.dir_quantity += 1;
      return WalkStep::Enter;
    }
    // Sockets, pipes and devices are neither files nor folders: they are left out, so
    // a socket in a home folder does not fail the whole count.
    if (S_ISREG(item.info.st_mode)) add_file(stats_, name_extension(item.name), static_cast<uint64_t>(item.info.st_size));
    return WalkStep::Next;
  }

  Status on_listing_error(const std::string&, int error_number) override { return os_error(error_number); }

 private:
  FileCountStats& stats_;
};

}  // namespace

FileCountStats new_file_counter() { return FileCountStats{}; }

Status count_path(const std::string& path, FileCountStats& stats) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return os_error(errno);
  if (S_ISDIR(info.st_mode)) {
    stats.dir_quantity += 1;
    CountVisitor visitor(stats);
    if (auto walked = walk_tree(path, info, visitor); !walked) return walked;
  } else if (S_ISREG(info.st_mode)) {
    add_file(stats, split_path(path).ext, static_cast<uint64_t>(info.st_size));
  }
  stats.file_type_quantity = stats.file_quantity_of_types.size();
  return {};
}

void add_file_counter(FileCountStats& total, const FileCountStats& part) {
  total.file_quantity += part.file_quantity;
  total.dir_quantity += part.dir_quantity;
  total.file_size_sum += part.file_size_sum;
  for (const auto& [key, value] : part.file_quantity_of_types) total.file_quantity_of_types[key] += value;
  for (const auto& [key, value] : part.file_size_of_types) total.file_size_of_types[key] += value;
  total.file_type_quantity = total.file_quantity_of_types.size();
}

Json file_counter_to_json(const FileCountStats& stats) {
  Json quantities = Json::object();
  for (const auto& [key, value] : stats.file_quantity_of_types) quantities[key] = value;
  Json sizes = Json::object();
  for (const auto& [key, value] : stats.file_size_of_types) sizes[key] = value;
  return Json{{"dir_quantity", stats.dir_quantity},
              {"file_quantity", stats.file_quantity},
              {"file_quantity_of_types", std::move(quantities)},
              {"file_size_sum", stats.file_size_sum},
              {"file_size_of_types", std::move(sizes)},
              {"file_type_quantity", stats.file_type_quantity}};
}

}  // namespace trevanquil
