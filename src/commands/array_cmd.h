#pragma once

#include "commands/command_result.h"

namespace trevanquil {

// "array.get": a copy of `array`[`index`]; a negative index counts from the end.
CommandAnswer array_get(const Json& params);

}  // namespace trevanquil
