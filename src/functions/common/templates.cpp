/*
 * Lists the templates of one category folder and reads a template's content file, logging each
 * failure. list_template_items lists the folder's entries and keeps the sub-folders whose
 * meta.json parses. It attaches each template's preview as a byte array and sorts the items by
 * name.
 */
#include "functions/common/templates.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "lib/app_dirs.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::functions::templates";

// Lets unique_ptr close the directory stream on every return path of list_entry_names, the error
// returns included.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool metadata_readable(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// The entry names of a folder in listing order, "." and ".." left out.
Result<std::vector<std::string>> list_entry_names(const std::string& folder) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return os_error(errno);
  std::vector<std::string> names;
  for (;;) {
    // readdir signals both the end of the listing and an error with null, so errno is cleared
    // before each call to tell the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      if (errno != 0) return os_error(errno);
      return names;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
}

Json preview_bytes(const std::string& template_dir) {
  const std::string path = template_dir + "/preview.webp";
  auto bytes = read_file_bytes(path);
  if (!bytes) {
    log_warn(LOG_TARGET, "failed to read preview file: {}, error: {}", to_valid_utf8(path), bytes.message());
    return Json::array();
  }
  Json numbers = Json::array();
  // Each byte becomes one JSON number from 0 to 255, in file order.
  for (const unsigned char byte : *bytes) numbers.push_back(byte);
  return numbers;
}

}  // namespace

Result<Json> list_template_items(const std::string& category_dir) {
  struct stat info;
  if (!metadata_readable(category_dir, info)) {
    log_error(LOG_TARGET, "Template category not found: {}", to_valid_utf8(category_dir));
    return make_error("Template category not found");
  }
  auto names = list_entry_names(category_dir);
  if (!names) return std::move(names).error();

  std::vector<Json> items;
  for (const auto& name : *names) {
    const std::string template_dir = category_dir + "/" + name;
    // stat follows links, so a link to a folder counts as a template. Plain files and entries that
    // cannot be examined are skipped without a log line.
    if (!metadata_readable(template_dir, info) || !S_ISDIR(info.st_mode)) continue;
    auto meta = read_json_file(template_dir + "/meta.json");
    if (!meta) {
      log_error(LOG_TARGET, "load_json_file error: {}", meta.message());
      continue;
    }
    // The name is made valid UTF-8 here, so the sort below compares the same text the caller
    // receives.
    items.push_back(Json{{"meta", std::move(*meta)}, {"name", to_valid_utf8(name)}, {"preview", preview_bytes(template_dir)}});
  }
  // stable_sort keeps listing order between items whose converted names compare equal, which can
  // happen when two raw names convert to the same text.
  std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) {
    return a["name"].get_ref<const std::string&>() < b["name"].get_ref<const std::string&>();
  });
  return Json(std::move(items));
}

Result<std::string> read_template_content(const std::string& path) {
  struct stat info;
  if (!metadata_readable(path, info)) {
    log_error(LOG_TARGET, "Template content file not found: {}", to_valid_utf8(path));
    return make_error("Template content file not found");
  }
  auto text = read_file_utf8(path);
  if (!text) {
    log_error(LOG_TARGET, "read content file error: {}", text.message());
    return make_error("read content file error");
  }
  return text;
}

}  // namespace trevanquil
