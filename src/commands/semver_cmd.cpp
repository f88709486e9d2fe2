/*
 * Handles "semver.compare". It reads three required text members in the order version1, version2,
 * operator, so the first missing one names the error, and answers compare_version's result, whose
 * errors pass unchanged.
 */
#include "commands/semver_cmd.h"

#include "commands/typed_params.h"
#include "lib/version.h"

namespace trevanquil {

CommandAnswer semver_compare(const Json& params) {
  auto version1 = required_string_member(params, "version1");
  if (!version1) return std::move(version1).error();
  auto version2 = required_string_member(params, "version2");
  if (!version2) return std::move(version2).error();
  auto op = required_string_member(params, "operator");
  if (!op) return std::move(op).error();
  auto answer = compare_version(*version1, *op, *version2);
  if (!answer) return std::move(answer).error();
  CommandResult result = ok_result();
  result.content = *answer;
  return result;
}

}  // namespace trevanquil
