#include "shell/automation.h"

#include <fstream>

#include "lib/file_io.h"
#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::automation";

}  // namespace

bool automation_mode() {
  const auto value = platform::env_var("TREVANQUIL_AUTOMATION");
  return value && *value == "1";
}

std::optional<std::string> dialog_answers_file() {
  if (!automation_mode()) return std::nullopt;
  auto file = platform::env_var("TREVANQUIL_TEST_DIALOG_ANSWERS");
  if (!file || file->empty()) return std::nullopt;
  return file;
}

Result<Json> take_dialog_answer(const std::string& file, std::string_view command, const Json& options) {
  {
    std::ofstream requests(file + ".requests", std::ios::app);
    requests << to_compact_text(Json{{"command", std::string(command)}, {"options", options}}) << "\n";
  }
  Json answers = Json::array();
  if (auto text = read_file_bytes(file); text && !text->empty()) {
    auto parsed = parse_json_text(*text);
    if (!parsed || !parsed->is_array()) return make_error("The dialog answers file does not hold a JSON list");
    answers = std::move(*parsed);
  }
  if (answers.empty()) {
    log_warn(LOG_TARGET, "No dialog answer is queued; the {} dialog is cancelled", command);
    return Json();
  }
  Json answer = answers.front();
  answers.erase(answers.begin());
  if (auto written = write_file_replacing(file, to_compact_text(answers)); !written) return std::move(written).error();
  return answer;
}

}  // namespace trevanquil
