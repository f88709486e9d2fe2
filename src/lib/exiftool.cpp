/*
 * Asks the tool registry whether ExifTool is installed and where, runs it on one path with JSON
 * and grouped output, and reduces the printed array to its first object.
 */
#include "lib/exiftool.h"

#include <fmt/format.h>

#include "functions/tool/tool_registry.h"
#include "lib/exec.h"
#include "lib/unicode_trim.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::exiftool";

// ExifTool reads every argument starting with "-" as an option ("-" alone is standard
// input); such a file name keeps its meaning behind "./".
std::string as_file_argument(const std::string& path) { return path.starts_with('-') ? "./" + path : path; }

}  // namespace

Result<Json> run_exiftool(const std::string& path) {
  auto available = is_tool_available(EXIFTOOL_TOOL_NAME);
  // A registry error is passed on as it is; a false answer becomes the install message, logged as
  // well.
  if (!available.ok()) return std::move(available).error();
  if (!*available) {
    const std::string message = fmt::format("Tool `{}` not available, please install it first.", EXIFTOOL_TOOL_NAME);
    log_error(LOG_TARGET, "{}", message);
    return make_error(message);
  }
  auto program = get_tool_bin_path(EXIFTOOL_TOOL_NAME);
  if (!program.ok()) return std::move(program).error();
  auto output = exec_command(*program, {"-j", "-g", as_file_argument(path)});
  if (!output.ok()) return std::move(output).error();
  const std::string_view text = trim_white_space(*output);
  // Output of nothing but white space gives an empty object rather than a parse error.
  if (text.empty()) return Json::object();
  auto parsed = parse_json_text(text);
  if (!parsed.ok()) return std::move(parsed).error();
  // Only the first element is kept; an empty array or any non-array value gives null.
  if (parsed->is_array() && !parsed->empty()) return Json((*parsed)[0]);
  return Json(nullptr);
}

}  // namespace trevanquil
