#include "app/invoke_args.h"

#include <fmt/format.h>

namespace trevanquil {
namespace {

// The argument, or nullptr when absent. A required argument that is null is present and
// of the wrong type; an optional one reads as absent.
const Json* find_arg(const Json& args, const char* name) {
  if (!args.is_object()) return nullptr;
  const auto found = args.find(name);
  return found == args.end() ? nullptr : &*found;
}

const Json* find_optional_arg(const Json& args, const char* name) {
  const Json* value = find_arg(args, name);
  return value && value->is_null() ? nullptr : value;
}

Error missing(const char* name, std::string_view command) {
  return invalid_args(name, command, fmt::format("command {} missing required key {}", command, name));
}

Error wrong_type(const char* name, std::string_view command, const Json& value, std::string_view expected) {
  return invalid_args(name, command, fmt::format("invalid type: {}, expected {}", value.type_name(), expected));
}

}  // namespace

Error invalid_args(std::string_view name, std::string_view command, std::string_view detail) {
  return make_error(fmt::format("invalid args `{}` for command `{}`: {}", name, command, detail));
}

Result<std::string> string_arg(const Json& args, const char* name, std::string_view command) {
  const Json* value = find_arg(args, name);
  if (!value) return missing(name, command);
  if (!value->is_string()) return wrong_type(name, command, *value, "a string");
  return value->get<std::string>();
}

Result<int64_t> integer_arg(const Json& args, const char* name, std::string_view command) {
  const Json* value = find_arg(args, name);
  if (!value) return missing(name, command);
  if (!value->is_number_integer()) return wrong_type(name, command, *value, "an integer");
  return value->get<int64_t>();
}

Result<std::optional<std::string>> optional_string_arg(const Json& args, const char* name, std::string_view command) {
  const Json* value = find_optional_arg(args, name);
  if (!value) return std::optional<std::string>();
  if (!value->is_string()) return wrong_type(name, command, *value, "a string");
  return std::optional<std::string>(value->get<std::string>());
}

Result<std::optional<bool>> optional_bool_arg(const Json& args, const char* name, std::string_view command) {
  const Json* value = find_optional_arg(args, name);
  if (!value) return std::optional<bool>();
  if (!value->is_boolean()) return wrong_type(name, command, *value, "a boolean");
  return std::optional<bool>(value->get<bool>());
}

}  // namespace trevanquil
