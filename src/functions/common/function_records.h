#pragma once
// The parts shared by file-function and tool definitions: the profile shown to the user
// and the matching rules (extensions, platforms, application-version bounds).
// Readers never fail: a member of the wrong type takes its fallback.

#include <string>
#include <string_view>
#include <unordered_set>

#include "lib/json.h"

namespace trevanquil {

// Inclusive bounds as written; an empty text means no bound.
struct VersionBounds {
  std::string min;
  std::string max;
};

struct FunctionProfile {
  Json title;    // a text or texts by language code, kept as written
  Json summary;  // likewise
  std::string version;
  std::string website;
  Json authors;
};

struct FunctionMatches {
  std::unordered_set<std::string> extensions;  // lower-cased; a non-text element reads as ""
  std::unordered_set<std::string> platforms;   // lower-cased likewise
  VersionBounds app;
};

// The member when `value` is an object holding it, else JSON null.
const Json& member_or_null(const Json& value, std::string_view key);
// The member's text when it is a JSON text, else "".
std::string member_text(const Json& value, std::string_view key);

FunctionProfile read_function_profile(const Json& value);
Json function_profile_to_json(const FunctionProfile& profile);
FunctionProfile clone_function_profile(const FunctionProfile& profile);

FunctionMatches read_function_matches(const Json& value);
// {"app": {"max", "min"}, "extensions": [..], "platforms": [..]}; arrays in no set order.
Json function_matches_to_json(const FunctionMatches& matches);

// {"max": .., "min": ..}
Json version_bounds_to_json(const VersionBounds& bounds);

}  // namespace trevanquil
