/*
 * Looks up members of a command's parameter object and refuses texts that hold NUL bytes;
 * get_string_param builds on find_member and refuse_nul_byte, so every text it returns has passed
 * the NUL check.
 */
#include "commands/params.h"

#include <fmt/format.h>

namespace trevanquil {

const Json* find_member(const Json& params, std::string_view key) {
  if (!params.is_object()) return nullptr;
  const auto found = params.find(key);
  return found == params.end() ? nullptr : &*found;
}

Status refuse_nul_byte(std::string_view text, std::string_view name) {
  if (text.find('\0') == std::string_view::npos) return {};
  return make_error(fmt::format("`{}` holds a NUL byte", name));
}

Status refuse_nul_bytes_in(const Json& array, std::string_view name) {
  if (!array.is_array()) return {};
  for (const auto& element : array) {
    // Non-text elements are skipped, not refused; callers decide separately what to do with them.
    if (!element.is_string()) continue;
    if (auto clean = refuse_nul_byte(element.get_ref<const std::string&>(), name); !clean) return clean;
  }
  return {};
}

Result<std::string> get_string_param(std::initializer_list<std::string_view> aliases, const Json& params) {
  for (const auto alias : aliases) {
    const Json* value = find_member(params, alias);
    // A null member counts as absent, so the next alias is tried: {"input_path": null, "path":
    // "a"} yields "a".
    if (!value || value->is_null()) continue;
    if (!value->is_string()) return make_error(fmt::format("Invalid parameter: {}", alias));
    const auto& text = value->get_ref<const std::string&>();
    if (text.empty()) return make_error(fmt::format("Missing value for parameter: {}", alias));
    if (auto clean = refuse_nul_byte(text, alias); !clean) return std::move(clean).error();
    return text;
  }
  // With an empty alias list, the message ends in an empty name.
  return make_error(fmt::format("Missing parameter: {}", aliases.size() ? *aliases.begin() : ""));
}

}  // namespace trevanquil
