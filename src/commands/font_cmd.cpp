#include "commands/font_cmd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "commands/params.h"
#include "lib/file_io.h"
#include "lib/font_dirs.h"
#include "lib/font_names.h"
#include "lib/os_error.h"
#include "lib/utf8.h"
#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::font_cmd";

constexpr uint16_t LANGUAGE_EN_US = 1033;
constexpr uint16_t LANGUAGE_ZH_CN = 2052;
constexpr uint16_t NAME_FAMILY = 1;
constexpr uint16_t NAME_FULL = 4;

std::string unicode_or_empty(const std::string& text) { return is_valid_utf8(text) ? text : std::string(); }

std::string extension_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot + 1);
}

// Opening and reading fail with different log lines, so they are told apart here.
struct FileRead {
  bool opened = false;
  Result<std::string> bytes = std::string();
};

FileRead read_whole_file(const std::string& path) {
  FileRead read;
  struct stat info;
  auto fd = open_regular_file(path, &info);
  if (!fd) {
    read.bytes = std::move(fd).error();
    return read;
  }
  read.opened = true;
  read.bytes = read_to_end(fd->get(), static_cast<size_t>(info.st_size));
  return read;
}

struct FontEntry {
  std::string full_name;
  Json json;
};

Json font_entry_json(const std::string& path, const std::vector<FontNameRecord>& records, std::string& full_name) {
  std::string family_name, local_name;
  Json names = Json::array();
  for (const auto& record : records) {
    const std::string text = decode_font_name(record).value_or("");
    names.push_back({{"name", text},
                     {"language_id", record.language_id},
                     {"encoding_id", record.encoding_id},
                     {"name_id", record.name_id}});
    // The last qualifying record wins, whatever its platform.
    if (record.language_id == LANGUAGE_EN_US && record.name_id == NAME_FULL) full_name = text;
    if (record.language_id == LANGUAGE_EN_US && record.name_id == NAME_FAMILY) family_name = text;
    if (record.language_id == LANGUAGE_ZH_CN && record.name_id == NAME_FAMILY) local_name = text;
  }
  return {{"path", unicode_or_empty(path)},
          {"ext", unicode_or_empty(extension_of(path))},
          {"full_name", full_name},
          {"family_name", family_name},
          {"local_name", local_name},
          {"names", std::move(names)}};
}

}  // namespace

CommandAnswer font_list_system_fonts(const Json& params) {
  auto dirs = get_user_font_dirs();
  if (!dirs.ok()) return std::move(dirs).error();
  std::vector<std::string> exts;
  if (const Json* given = find_member(params, "exts")) {
    if (!given->is_array()) return make_error("exts must be an array");
    for (const auto& ext : *given) exts.push_back(ext.is_string() ? ext.get<std::string>() : "");
  }
  auto files = list_files_below(*dirs);
  if (!files.ok()) return std::move(files).error();

  std::vector<FontEntry> entries;
  for (const auto& path : *files) {
    if (!exts.empty() && std::find(exts.begin(), exts.end(), extension_of(path)) == exts.end()) continue;
    FileRead read = read_whole_file(path);
    if (!read.bytes.ok()) {
      if (read.opened) log_error(LOG_TARGET, "Unable to read font file: {}", read.bytes.message());
      else log_error(LOG_TARGET, "Unable to open font file: {}", read.bytes.message());
      continue;
    }
    auto records = read_font_name_records(*read.bytes);
    if (!records.ok()) {
      log_error(LOG_TARGET, "Unable to parse font file: {}", records.message());
      continue;
    }
    FontEntry entry;
    entry.json = font_entry_json(path, *records, entry.full_name);
    entries.push_back(std::move(entry));
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FontEntry& a, const FontEntry& b) { return a.full_name < b.full_name; });

  Json fonts = Json::array();
  for (auto& entry : entries) fonts.push_back(std::move(entry.json));
  auto home = platform::home_dir();
  CommandResult result = ok_result();
  result.content = {{"fonts", std::move(fonts)}, {"home_dir", home.ok() ? unicode_or_empty(*home) : ""}};
  return result;
}

}  // namespace trevanquil
