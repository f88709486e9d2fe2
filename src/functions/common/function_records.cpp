/*
 * Reads the profile and matching rules out of definition JSON and writes them back as JSON.
 * Lookups go through member_or_null, which returns a reference to one shared null when a member is
 * missing, so the readers never throw and fall back to empty values instead.
 */
#include "functions/common/function_records.h"

#include "lib/unicode_case.h"

namespace trevanquil {
namespace {

// A static null returned by reference, so the reference member_or_null hands out stays valid for
// the whole program.
const Json NULL_JSON = nullptr;

std::unordered_set<std::string> read_lower_text_set(const Json& array) {
  std::unordered_set<std::string> texts;
  if (!array.is_array()) return texts;
  for (const auto& element : array) {
    // Non-text elements become "" and duplicates collapse after lower-casing: ["JPG", "jpg", 3]
    // yields {"jpg", ""}.
    texts.insert(element.is_string() ? to_lower_unicode(element.get_ref<const std::string&>()) : std::string());
  }
  return texts;
}

Json text_set_to_json(const std::unordered_set<std::string>& texts) {
  Json array = Json::array();
  for (const auto& text : texts) array.push_back(text);
  return array;
}

}  // namespace

const Json& member_or_null(const Json& value, std::string_view key) {
  if (!value.is_object()) return NULL_JSON;
  const auto found = value.find(key);
  return found == value.end() ? NULL_JSON : *found;
}

std::string member_text(const Json& value, std::string_view key) {
  const Json& member = member_or_null(value, key);
  // A number or any other non-text value gives "", so "version": 2 reads as empty.
  return member.is_string() ? member.get<std::string>() : std::string();
}

FunctionProfile read_function_profile(const Json& value) {
  FunctionProfile profile;
  // Title, summary and authors keep whatever JSON was written, null included. Version and website
  // drop to "" when they are not texts.
  profile.title = member_or_null(value, "title");
  profile.summary = member_or_null(value, "summary");
  profile.version = member_text(value, "version");
  profile.website = member_text(value, "website");
  profile.authors = member_or_null(value, "authors");
  return profile;
}

Json function_profile_to_json(const FunctionProfile& profile) {
  return Json{{"authors", profile.authors},
              {"summary", profile.summary},
              {"title", profile.title},
              {"version", profile.version},
              {"website", profile.website}};
}

// Every field is a value type, so a copy is already deep.
FunctionProfile clone_function_profile(const FunctionProfile& profile) { return profile; }

FunctionMatches read_function_matches(const Json& value) {
  FunctionMatches matches;
  matches.extensions = read_lower_text_set(member_or_null(value, "extensions"));
  matches.platforms = read_lower_text_set(member_or_null(value, "platforms"));
  // A missing or non-object "app" gives two empty bounds, which check_app_version treats as no
  // limit.
  const Json& app = member_or_null(value, "app");
  matches.app.min = member_text(app, "min");
  matches.app.max = member_text(app, "max");
  return matches;
}

Json version_bounds_to_json(const VersionBounds& bounds) { return Json{{"max", bounds.max}, {"min", bounds.min}}; }

Json function_matches_to_json(const FunctionMatches& matches) {
  return Json{{"app", version_bounds_to_json(matches.app)},
              {"extensions", text_set_to_json(matches.extensions)},
              {"platforms", text_set_to_json(matches.platforms)}};
}

}  // namespace trevanquil
