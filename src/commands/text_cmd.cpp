/*
 * Implements the text commands: map-driven replacement, regex extract, find-all and match,
 * splitting by a separator, and date-time splitting. Each command checks its parameters and wraps
 * texts in TextParam so that the helpers always receive valid UTF-8 views. Results go back either
 * as a JSON content value or, for texts and arrays that may be large, as JSON already written by
 * json_text or json_text_array. Each command stops at the first failing step and answers that
 * step's error.
 */
#include "commands/text_cmd.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "commands/params.h"
#include "lib/answer_text.h"
#include "lib/regex.h"
#include "lib/text_replace.h"
#include "lib/text_split.h"
#include "lib/unicode_trim.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// A text parameter seen as valid UTF-8: the JSON reader guarantees it for texts that came
// through it, and anything else is repaired once here rather than checked on every search.
class TextParam {
 public:
  // The view points either at the caller's string or at repaired_, so a TextParam must not outlive
  // the string it was built from.
  explicit TextParam(const std::string& text) {
    if (is_valid_utf8(text)) {
      view_ = text;
    } else {
      repaired_ = to_valid_utf8(text);
      view_ = repaired_;
    }
  }
  std::string_view view() const { return view_; }

 private:
  // Filled only when the input was not valid UTF-8; otherwise it stays empty.
  std::string repaired_;
  std::string_view view_;
};

CommandAnswer content_answer(Json content) {
  CommandResult result = ok_result();
  result.content = std::move(content);
  return result;
}

// Texts that can be many and long go out written straight into one buffer.
CommandAnswer text_array_answer(const std::vector<std::string_view>& texts) {
  // A failure while writing becomes the command's answer.
  auto written = json_text_array(texts);
  if (!written) return std::move(written).error();
  return ok_text_result(std::move(*written));
}

// The member as a text: nullopt with the "is required" / "must be a string" error.
Result<const std::string*> required_text(const Json& params, std::string_view key) {
  const Json* value = find_member(params, key);
  if (!value) return make_error(fmt::format("`{}` is required", key));
  if (!value->is_string()) return make_error(fmt::format("`{}` must be a string", key));
  // The pointer refers into params, so params must outlive the result.
  return &value->get_ref<const std::string&>();
}

Result<Regex> compile_pattern(std::string_view pattern) {
  // The pattern is repaired to valid UTF-8 before compiling, and a compile failure is answered
  // with "pattern error: " followed by the regex's message.
  auto regex = Regex::compile(TextParam(std::string(pattern)).view());
  if (!regex.ok()) return make_error("pattern error: " + regex.message());
  return regex;
}

using Replacer = Result<std::string> (*)(std::string_view, std::string_view, std::string_view);

CommandAnswer replace_with_map(const Json& params, Replacer replacer) {
  const Json* text = find_member(params, "text");
  if (!text || !text->is_string()) return make_error("text must be a string");
  const Json* map = find_member(params, "map");
  if (!map || !map->is_object()) return make_error("map must be a object");
  // Every map value is checked before any replacement runs, so one non-text value fails the
  // command without doing partial work.
  for (const auto& [key, value] : map->items()) {
    if (!value.is_string()) return make_error("map value must be a string");
  }
  const TextParam subject(text->get_ref<const std::string&>());
  // Each step reads the previous result; the first reads the parameter itself, so a
  // large text is not copied before any work is done.
  std::string current;
  std::string_view input = subject.view();
  // The object keeps its members in byte order of their keys, the order they apply in.
  for (const auto& [key, value] : map->items()) {
    // Key and value are each repaired separately. For example, text "ab" with map
    // {"a":"b","b":"c"} becomes "bb" after key "a", then "cc" after key "b".
    auto replaced = replacer(input, TextParam(key).view(), TextParam(value.get_ref<const std::string&>()).view());
    if (!replaced) return std::move(replaced).error();
    current = std::move(*replaced);
    // current is reassigned only after the replacer has finished reading input, so input never
    // views a destroyed string.
    input = current;
  }
  // The whole text comes back: written straight into the answer's buffer.
  auto written = json_text(input);
  if (!written) return std::move(written).error();
  return ok_text_result(std::move(*written));
}

// A group number: a JSON integer that is not negative.
std::optional<uint64_t> capture_index(const Json& element) {
  // Unsigned numbers pass directly and signed ones only when not negative, so -1 and 2.5 both give
  // nullopt.
  if (element.is_number_unsigned()) return element.get<uint64_t>();
  if (element.is_number_integer() && element.get<int64_t>() >= 0) return element.get<uint64_t>();
  return std::nullopt;
}

}  // namespace

CommandAnswer text_replace(const Json& params) { return replace_with_map(params, replace_text); }

CommandAnswer text_replace_words(const Json& params) { return replace_with_map(params, replace_whole_words); }

CommandAnswer text_regex_extract(const Json& params) {
  auto text = required_text(params, "text");
  if (!text.ok()) return std::move(text).error();
  auto pattern = required_text(params, "pattern");
  if (!pattern.ok()) return std::move(pattern).error();
  const Json* captures = find_member(params, "captures");
  if (!captures) return make_error("`captures` is required");
  if (!captures->is_array()) return make_error("`captures` must be a array");

  auto regex = compile_pattern(**pattern);
  if (!regex.ok()) return std::move(regex).error();
  const TextParam subject(**text);
  RegexSearch search(*regex, subject.view());
  // Only the first match, searched from offset 0, is used.
  auto found = search.find_from(0);
  if (!found.ok()) return std::move(found).error();
  // No match is an error, not an empty array.
  if (!*found) return make_error("pattern not match");

  Json answer = Json::array();
  for (const auto& element : *captures) {
    const auto index = capture_index(element);
    if (!index) return make_error("capture index must be a number");
    // An index above capture_count is refused without calling group. Either that case or a group
    // that search.group answers as nullopt gives "capture index out of range".
    const auto group = *index <= regex->capture_count() ? search.group(static_cast<uint32_t>(*index)) : std::nullopt;
    if (!group) return make_error("capture index out of range");
    // Each captured slice is passed through trim_white_space before it is copied into the answer.
    answer.push_back(std::string(trim_white_space(subject.view().substr(group->start, group->end - group->start))));
  }
  return content_answer(std::move(answer));
}

CommandAnswer text_regex_find_all(const Json& params) {
  auto text = required_text(params, "text");
  if (!text.ok()) return std::move(text).error();
  auto pattern = required_text(params, "pattern");
  if (!pattern.ok()) return std::move(pattern).error();
  auto regex = compile_pattern(**pattern);
  if (!regex.ok()) return std::move(regex).error();
  const TextParam subject(**text);
  // Searched twice, to measure the answer and to write it: cheaper than keeping a list of
  // millions of matches in fresh memory.
  auto written = json_text_array_of([&](const std::function<void(std::string_view)>& visit) {
    // The lambda is handed to json_text_array_of, and visit receives the text of each match.
    return regex_for_each_match(*regex, subject.view(), visit);
  });
  if (!written) return std::move(written).error();
  return ok_text_result(std::move(*written));
}

CommandAnswer text_regex_match(const Json& params) {
  const Json* text = find_member(params, "text");
  if (!text || !text->is_string()) return make_error("Missing `text` parameter");
  std::vector<std::string> candidates;
  const Json* patterns = find_member(params, "patterns");
  // A non-empty "patterns" array wins and "pattern" is then ignored. Non-text elements become
  // empty patterns, which are still compiled.
  if (patterns && patterns->is_array() && !patterns->empty()) {
    for (const auto& element : *patterns) candidates.push_back(element.is_string() ? element.get<std::string>() : "");
  } else {
    const Json* pattern = find_member(params, "pattern");
    // An empty single pattern is refused, unlike an empty element of "patterns".
    if (!pattern || !pattern->is_string() || pattern->get_ref<const std::string&>().empty()) {
      return make_error("Missing `patterns` or `pattern` parameter");
    }
    candidates.push_back(pattern->get<std::string>());
  }
  const TextParam subject(text->get_ref<const std::string&>());
  // Patterns are compiled and tried in order, and the first match answers true, so a bad pattern
  // placed after a matching one is never compiled.
  for (const auto& candidate : candidates) {
    auto regex = compile_pattern(candidate);
    if (!regex.ok()) return std::move(regex).error();
    auto matched = regex_is_match(*regex, subject.view());
    if (!matched.ok()) return std::move(matched).error();
    if (*matched) return content_answer(true);
  }
  return content_answer(false);
}

CommandAnswer text_split(const Json& params) {
  const Json* text = find_member(params, "text");
  if (!text || !text->is_string()) return make_error("text must be a string");
  const Json* separator = find_member(params, "separator");
  if (!separator || !separator->is_string()) return make_error("separator must be a string");
  const TextParam subject(text->get_ref<const std::string&>());
  const TextParam cut(separator->get_ref<const std::string&>());
  // split_text's views point into subject, which is still alive while text_array_answer writes
  // them.
  return text_array_answer(split_text(subject.view(), cut.view()));
}

CommandAnswer text_datetime_split(const Json& params) {
  const Json* datetime = find_member(params, "datetime");
  if (!datetime || !datetime->is_string()) return make_error("Missing `datetime` parameter");
  // A date-time that split_datetime cannot split answers its error.
  auto fields = split_datetime(TextParam(datetime->get_ref<const std::string&>()).view());
  if (!fields.ok()) return std::move(fields).error();
  // The date and time keys keep their braces; "timezone" has none.
  return content_answer(Json{{"{year}", fields->year},     {"{month}", fields->month},
                             {"{day}", fields->day},       {"{hour}", fields->hour},
                             {"{minute}", fields->minute}, {"{second}", fields->second},
                             {"timezone", fields->timezone}});
}

}  // namespace trevanquil
