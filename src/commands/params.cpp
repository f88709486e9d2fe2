#include "commands/params.h"

#include <fmt/format.h>

namespace trevanquil {

const Json* find_member(const Json& params, std::string_view key) {
  if (!params.is_object()) return nullptr;
  const auto found = params.find(key);
  return found == params.end() ? nullptr : &*found;
}

Result<std::string> get_string_param(std::initializer_list<std::string_view> aliases, const Json& params) {
  for (const auto alias : aliases) {
    const Json* value = find_member(params, alias);
    if (!value || value->is_null()) continue;
    if (!value->is_string()) return make_error(fmt::format("Invalid parameter: {}", alias));
    const auto& text = value->get_ref<const std::string&>();
    if (text.empty()) return make_error(fmt::format("Missing value for parameter: {}", alias));
    return text;
  }
  return make_error(fmt::format("Missing parameter: {}", aliases.size() ? *aliases.begin() : ""));
}

}  // namespace trevanquil
