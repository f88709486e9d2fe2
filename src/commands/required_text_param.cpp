/*
 * Reads required text parameters for handlers that log their own failures. On top of that, it adds
 * a containment check for texts that are later joined to a base folder.
 */
#include "commands/required_text_param.h"

#include <fmt/format.h>

#include "commands/params.h"
#include "lib/contained_path.h"
#include "log/log.h"

namespace trevanquil {

Result<std::string> get_required_text(const Json& params, std::string_view key, std::string_view handler,
                                      std::string_view log_target) {
  const Json* value = find_member(params, key);
  if (!value) {
    const std::string message = fmt::format("`{}` is required", key);
    log_error(log_target, "fn {}: {}", handler, message);
    return make_error(message);
  }
  // This failure is returned without a log line, unlike the absent and NUL cases.
  if (!value->is_string()) return make_error(fmt::format("`{}` must be a string", key));
  if (auto clean = refuse_nul_byte(value->get_ref<const std::string&>(), key); !clean) {
    log_error(log_target, "fn {}: {}", handler, clean.message());
    return std::move(clean).error();
  }
  return value->get<std::string>();
}

Result<std::string> get_contained_path_text(const Json& params, std::string_view key, std::string_view handler,
                                            std::string_view log_target) {
  auto text = get_required_text(params, key, handler, log_target);
  // A failed read passes through unchanged and already logged, so the containment check runs only
  // on a text that was found.
  if (!text || stays_below_when_joined(*text)) return text;
  const std::string message = fmt::format("`{}` leads outside its folder: {}", key, *text);
  log_error(log_target, "fn {}: {}", handler, message);
  return make_error(message);
}

}  // namespace trevanquil
