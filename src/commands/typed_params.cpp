/*
 * Reads one required text member from a parameter object, names the key in either error message,
 * and returns a copy of the text.
 */
#include "commands/typed_params.h"

#include <fmt/format.h>

#include "commands/params.h"

namespace trevanquil {

Result<std::string> required_string_member(const Json& params, std::string_view key) {
  const Json* value = find_member(params, key);
  if (!value) return make_error(fmt::format("`{}` is required", key));
  if (!value->is_string()) return make_error(fmt::format("`{}` must be a string", key));
  return value->get<std::string>();
}

}  // namespace trevanquil
