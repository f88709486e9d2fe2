#pragma once
// The acceptance checks every definition kind shares: the required "profile" and
// "matches", the platform and the application-version bounds.

#include "functions/common/function_records.h"
#include "lib/result.h"

namespace trevanquil {

struct DefinitionBasics {
  FunctionProfile profile;
  FunctionMatches matches;
};

// Reads "profile" and "matches" of a definition's config and checks, in this order:
// both present and not null, at least one platform, the current platform or "*" among
// them, the running version within app.min and app.max (both inclusive). The error says
// why the definition is refused; a version comparison's own error is passed unchanged.
Result<DefinitionBasics> read_definition_basics(const Json& config);

}  // namespace trevanquil
