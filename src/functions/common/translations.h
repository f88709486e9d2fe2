#pragma once
// The translation folder: languages.json and one folder per language code holding
// app.json, file-info.json and messages.json.

#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// The parsed <i18n_dir>/languages.json, or the read or parse error (logged).
Result<Json> load_languages(const std::string& i18n_dir);

// An object with one member per file of the language folder that exists, keyed by the
// file name before its first "." ("app", "file-info", "messages"); a file that cannot
// be read or parsed gives an empty object (logged). A missing folder gives {}.
Json load_language_files(const std::string& language_dir);

}  // namespace trevanquil
