/*
 * Turns a command's "arguments" array into program arguments and runs the program, answering its
 * output as content; it also opens URLs. Arguments are flattened depth-first: texts go in as they
 * are, numbers in plain decimal, and nested arrays are spliced in place. Any other kind fails the
 * whole run before anything is executed. When "ignore_error" is present, a failed run answers its
 * error text as ok content.
 */
#include "commands/shell_cmd.h"

#include <charconv>

#include "commands/params.h"
#include "commands/typed_params.h"
#include "lib/desktop_open.h"
#include "lib/exec.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::shell_cmd";

// The shortest decimal that reads back as the same double, never with an exponent:
// 1.0 -> "1", 2.5 -> "2.5", 1e23 -> "100000000000000000000000" (the shortest digits, then
// zeros; the exact value 99999999999999991611392 would be one character shorter).
std::string plain_decimal(double value) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (written.ec != std::errc()) return fmt::format("{}", value);
  const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  int exponent = 0;
  // The '+' after 'e' is skipped because from_chars refuses a leading plus; "2.5e+00" reads as
  // exponent 0.
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                  exponent);
  std::string text;
  if (!mantissa.empty() && mantissa.front() == '-') {
    text += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') digits += c;
  }
  const int point = exponent + 1;  // digits before the decimal point
  // For example, 0.001 gives "1e-03": digits "1", exponent -3, point -2, so the text is "0." +
  // "00" + "1" = "0.001".
  if (point <= 0) {
    text += "0.";
    text.append(static_cast<size_t>(-point), '0');
    text += digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    text += digits;
    text.append(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<size_t>(point));
    text += '.';
    text += digits.substr(static_cast<size_t>(point));
  }
  return text;
}

CommandResult content_result(std::string text) {
  CommandResult result = ok_result();
  result.content = std::move(text);
  return result;
}

}  // namespace

// Appends to `out` as it goes, so on failure `out` keeps the texts added before the bad element.
// Booleans, null and objects reach the default case and fail.
Status flatten_shell_argument(const Json& value, std::vector<std::string>& out) {
  switch (value.type()) {
    case Json::value_t::string:
      out.push_back(value.get<std::string>());
      return {};
    case Json::value_t::number_unsigned:
      out.push_back(std::to_string(value.get<uint64_t>()));
      return {};
    case Json::value_t::number_integer:
      // Non-negative integers arrive as unsigned; these are negative and go as doubles.
      out.push_back(plain_decimal(static_cast<double>(value.get<int64_t>())));
      return {};
    case Json::value_t::number_float:
      out.push_back(plain_decimal(value.get<double>()));
      return {};
    case Json::value_t::array:
      for (const auto& element : value) {
        if (auto flattened = flatten_shell_argument(element, out); !flattened) return flattened;
      }
      return {};
    default: {
      const std::string text = to_compact_text(value);
      log_error(LOG_TARGET, "Invalid type of command argument: {}", text);
      return make_error("Invalid type of command argument : " + text);
    }
  }
}

Result<std::vector<std::string>> collect_shell_arguments(const Json& arguments) {
  std::vector<std::string> texts;
  // A non-array yields no arguments rather than an error.
  if (!arguments.is_array()) return texts;
  for (const auto& element : arguments) {
    if (auto flattened = flatten_shell_argument(element, texts); !flattened) return std::move(flattened).error();
  }
  return texts;
}

CommandAnswer run_shell_command(const std::string& program, const Json& params) {
  const Json* given = find_member(params, "arguments");
  // The array is copied so that a missing or non-array "arguments" can be replaced by an empty
  // one.
  const Json arguments = given && given->is_array() ? *given : Json::array();
  // "ignore_error" is judged by presence alone, so {"ignore_error": false} still ignores errors.
  const bool ignore_error = find_member(params, "ignore_error") != nullptr;
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "run shell command: {}, args: {}", program, debug_form(arguments));
  }
  auto texts = collect_shell_arguments(arguments);
  if (!texts) return std::move(texts).error();
  auto output = exec_command(program, *texts);
  if (output) return content_result(std::move(*output));
  // Argument errors are never ignored; only a failed exec_command is turned into content.
  if (ignore_error) {
    log_warn(LOG_TARGET, "Ignoring error: {}", output.message());
    return content_result(output.message());
  }
  log_error(LOG_TARGET, "Failed to executing command: {}", output.message());
  return std::move(output).error();
}

CommandAnswer url_open(const Json& params) {
  auto url = required_string_member(params, "url");
  if (!url) return std::move(url).error();
  if (auto opened = open_url(*url); !opened) return std::move(opened).error();
  // On success, the URL text itself is the content.
  return content_result(std::move(*url));
}

}  // namespace trevanquil
