/*
 * Turns a definition's config into its profile and matching rules, and refuses it when it does not
 * fit the running platform or application version. read_definition_basics reads both members
 * through the record readers, then runs check_platform and then check_app_version, so a definition
 * that fails several checks is refused for the first one only.
 */
#include "functions/common/definition_basics.h"

#include <fmt/format.h>

#include "lib/app_dirs.h"
#include "lib/app_status.h"
#include "lib/version.h"

namespace trevanquil {
namespace {

Status check_platform(const FunctionMatches& matches) {
  // An empty platform set refuses the definition outright, so a config must name at least one
  // platform or "*".
  if (matches.platforms.empty()) return make_error("Ignore the function, not found platforms in matches");
  const std::string platform = current_platform();
  // The set holds lower-cased texts, so the comparison is exact against the text current_platform
  // returns; "*" stands for every platform.
  if (!matches.platforms.contains(platform) && !matches.platforms.contains("*")) {
    return make_error(fmt::format("Ignore the function, not match current platform: {}", platform));
  }
  return {};
}

Status check_app_version(const VersionBounds& bounds) {
  const std::string version = get_app_version();
  // Each bound applies only when written, so with both empty any version passes. Both are
  // inclusive: min "1.2.0" accepts a running version "1.2.0".
  if (!bounds.min.empty()) {
    auto at_least = compare_version(version, ">=", bounds.min);
    // A comparison that fails refuses the definition with compare_version's own error, unchanged,
    // before the bound itself is judged.
    if (!at_least) return std::move(at_least).error();
    if (!*at_least) {
      return make_error(fmt::format("Ignore the function, current app version is lower than min version: {} < {}",
                                    version, bounds.min));
    }
  }
  if (!bounds.max.empty()) {
    auto at_most = compare_version(version, "<=", bounds.max);
    if (!at_most) return std::move(at_most).error();
    if (!*at_most) {
      return make_error(fmt::format("Ignore the function, current app version is higher than max version: {} > {}",
                                    version, bounds.max));
    }
  }
  return {};
}

}  // namespace

Result<DefinitionBasics> read_definition_basics(const Json& config) {
  const Json& profile = member_or_null(config, "profile");
  if (profile.is_null()) return make_error("Not found `profile` key in config data");
  const Json& matches = member_or_null(config, "matches");
  if (matches.is_null()) return make_error("Not found `matches` key in config data");
  DefinitionBasics basics{read_function_profile(profile), read_function_matches(matches)};
  if (auto platform = check_platform(basics.matches); !platform) return std::move(platform).error();
  if (auto version = check_app_version(basics.matches.app); !version) return std::move(version).error();
  return basics;
}

}  // namespace trevanquil
