#pragma once

#include "commands/command_result.h"

namespace trevanquil {

// "semver.compare": whether `version1` stands in `operator`'s relation to `version2`.
CommandAnswer semver_compare(const Json& params);

}  // namespace trevanquil
