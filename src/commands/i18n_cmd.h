#pragma once
// "i18n.load.languages" and "i18n.load.translation": the interface's translations.

#include "commands/command_result.h"

namespace trevanquil {

// Content: the parsed languages.json. The parameters are not read.
CommandAnswer i18n_load_languages(const Json& params);

// "lang_code" (a folder name below the translation folder). Content: {"app", "file-info",
// "messages"} for the files present.
CommandAnswer load_translation(const Json& params);

}  // namespace trevanquil
