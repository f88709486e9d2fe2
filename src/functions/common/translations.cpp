/*
 * Reads the language list, which returns its error to the caller, and merges one language's files
 * into a single object, where a failure is only logged and yields an empty part.
 */
#include "functions/common/translations.h"

#include <sys/stat.h>

#include "lib/app_dirs.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::functions::translations";

constexpr const char* LANGUAGE_FILES[] = {"app.json", "file-info.json", "messages.json"};

}  // namespace

Result<Json> load_languages(const std::string& i18n_dir) {
  const std::string path = i18n_dir + "/languages.json";
  log_info(LOG_TARGET, "Loading languages from: {}", to_valid_utf8(path));
  auto languages = read_json_file(path);
  if (!languages) log_error(LOG_TARGET, "Failed to load languages: {}", languages.message());
  return languages;
}

Json load_language_files(const std::string& language_dir) {
  Json translation = Json::object();
  for (const std::string file_name : LANGUAGE_FILES) {
    const std::string path = language_dir + "/" + file_name;
    struct stat info;
    // Absent files are skipped without a log line, so a language folder may hold any subset of the
    // three.
    if (::stat(path.c_str(), &info) != 0) continue;
    auto parsed = read_json_file(path);
    if (!parsed) log_error(LOG_TARGET, "Failed to load language data: {}", parsed.message());
    // The key is the text before the first ".": "file-info.json" gives "file-info".
    translation[file_name.substr(0, file_name.find('.'))] = parsed ? std::move(*parsed) : Json::object();
  }
  return translation;
}

}  // namespace trevanquil
