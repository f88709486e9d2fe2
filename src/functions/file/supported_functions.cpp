/*
 * Chooses which registered file functions suit a selection. Plain extension tokens narrow the
 * whole registry by intersection, then pseudo tokens add or withdraw the definitions that opt in
 * or out. The answer lists the survivors sorted by name.
 */
#include "functions/file/supported_functions.h"

#include <algorithm>
#include <vector>

#include "functions/file/file_function_registry.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::functions::supported_functions";

// An empty token counts as plain, so it keeps only definitions accepting "": those with "*",
// "/all" or a non-text extension element.
bool is_plain_token(const std::string& token) { return token.empty() || token[0] != '/'; }

bool accepts_plain_token(const FunctionMatches& matches, const std::string& token) {
  const auto& extensions = matches.extensions;
  return extensions.contains("*") || extensions.contains("/all") || extensions.contains(token);
}

// {"a", "b"} in the set's own order, as debug lines show sets.
std::string debug_set(const std::unordered_set<std::string>& texts) {
  std::string out = "{";
  bool first = true;
  for (const auto& text : texts) {
    if (!first) out += ", ";
    first = false;
    out += debug_quote(text);
  }
  return out + "}";
}

}  // namespace

Json get_supported_functions(std::unordered_set<std::string> tokens) {
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "get_supported_functions for exts: {}", debug_set(tokens));
  }
  // The lock is held until the function returns, so the names taken from the registry stay valid
  // for the at() calls below.
  auto registry = FILE_FUNCTIONS().lock();
  if (registry.poisoned()) {
    log_error(LOG_TARGET, "get_supported_functions: lock FILE_FUNCTIONS error: {}", POISONED_LOCK_MESSAGE);
    return Json::object();
  }

  std::unordered_set<std::string> candidates;
  for (const auto& [name, function] : *registry) candidates.insert(name);

  for (const auto& token : tokens) {
    if (!is_plain_token(token)) continue;
    // Dropping the candidates that refuse the token is the intersection with the accepting set.
    std::erase_if(candidates, [&](const std::string& name) {
      return !accepts_plain_token(registry->at(name).matches, token);
    });
  }

  // Pseudo tokens run after the plain filter and can re-add a definition it removed: tokens
  // {"png", "/dir"} offer a definition declaring "/dir" even when it lacks "png". They are applied
  // in PSEUDO_TOKENS order, so with "/file" and "/files" both present, a definition declaring
  // "!/files" is dropped even after "/file" added it.
  for (const std::string pseudo : PSEUDO_TOKENS) {
    if (!tokens.contains(pseudo)) continue;
    const std::string opt_out = "!" + pseudo;
    for (const auto& [name, function] : *registry) {
      if (function.matches.extensions.contains(opt_out)) {
        candidates.erase(name);
      } else if (function.matches.extensions.contains(pseudo)) {
        candidates.insert(name);
      }
    }
  }

  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "supported_function_names: {}", debug_set(candidates));
  }
  Json items = Json::object();
  std::vector<std::string> names(candidates.begin(), candidates.end());
  // Sorting gives "names" a fixed byte-wise order, since the candidate set has none.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) items[name] = file_function_to_json(registry->at(name));
  return Json{{"items", std::move(items)}, {"names", std::move(names)}};
}

}  // namespace trevanquil
