#pragma once
// Which registered file functions apply to a selection, given its extension tokens.

#include <string>
#include <unordered_set>

#include "lib/json.h"

namespace trevanquil {

// The pseudo tokens that describe a selection's shape, in the order they are applied.
inline constexpr const char* PSEUDO_TOKENS[] = {"/file", "/dir", "/files", "/dirs", "/paths"};

// Plain tokens (texts that are empty or do not begin with "/") must each be accepted
// by a definition ("*", "/all" or the same text among its extensions). Then, for each
// pseudo token present, in the order above, a definition declaring "!<token>" is
// withdrawn and one declaring "<token>" is offered. Other "/" texts are ignored.
// Answers {"items": {name: definition JSON}, "names": [sorted byte-wise]}, or {} when
// the registry lock is poisoned (with an error line). Holds the registry lock throughout.
Json get_supported_functions(std::unordered_set<std::string> tokens);

}  // namespace trevanquil
