#pragma once
// Automation mode: TREVANQUIL_AUTOMATION=1 lets WebKitWebDriver drive the real window
// (tests start the program through it). In this mode, and only in it, the open and save
// dialogs can be answered by the test, since a WebDriver client cannot reach GTK's
// dialogs: TREVANQUIL_TEST_DIALOG_ANSWERS names a file holding a JSON list of answers.

#include <optional>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

bool automation_mode();

// The answers file, when automation mode is on and the variable is set.
std::optional<std::string> dialog_answers_file();

// Takes the first answer from the file and writes the rest back (null cancels; a text or
// a list of texts are paths). An empty or missing list answers null. Each request is
// appended to "<file>.requests" as one JSON line {"command", "options"}, so a test can
// see what the page asked for.
Result<Json> take_dialog_answer(const std::string& file, std::string_view command, const Json& options);

}  // namespace trevanquil
