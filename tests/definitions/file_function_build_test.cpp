/*
 * Checks build_file_function, which turns one parsed config.json into a file function or refuses
 * it with a reason, and file_function_to_json, which renders an accepted one. Acceptance depends
 * on the version stored by store_app_version, so each build test stores it first, and the platform
 * seen is linux. The tests cover the refusal texts, fallbacks for members of the wrong type, that
 * the JSON form always has the same keys, and full Unicode lower-casing of extensions in
 * read_function_matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/file/file_function.h"
#include "lib/app_status.h"

using namespace trevanquil;

namespace {

// label names the case in failure output; refusal is the exact expected message, or nullptr when
// the config must build.
struct BuildCase {
  const char* label;
  const char* config;   // JSON text
  const char* refusal;  // nullptr: accepted
};

// The running version is 0.7.2 in every case; the platform is "linux".
const std::vector<BuildCase> BUILD_CASES = {
    {"no type", R"({"profile":{},"matches":{"platforms":["*"]}})", "Ignore the function, type is not file: "},
    {"type not a text", R"({"type":3,"profile":{},"matches":{"platforms":["*"]}})",
     "Ignore the function, type is not file: "},
    {"tool type", R"({"type":"tool.exe","profile":{},"matches":{"platforms":["*"]}})",
     "Ignore the function, type is not file: tool.exe"},
    {"type in capitals", R"({"type":"File","profile":{},"matches":{"platforms":["*"]}})",
     "Ignore the function, type is not file: File"},
    {"no profile", R"({"type":"file","matches":{"platforms":["*"]}})", "Not found `profile` key in config data"},
    {"null profile", R"({"type":"file","profile":null,"matches":{"platforms":["*"]}})",
     "Not found `profile` key in config data"},
    {"text profile", R"({"type":"file","profile":"x","matches":{"platforms":["*"]}})", nullptr},
    {"no matches", R"({"type":"file","profile":{}})", "Not found `matches` key in config data"},
    {"empty matches", R"({"type":"file","profile":{},"matches":{}})",
     "Ignore the function, not found platforms in matches"},
    {"platform in capitals", R"({"type":"file","profile":{},"matches":{"platforms":["Linux"]}})", nullptr},
    {"any platform", R"({"type":"file","profile":{},"matches":{"platforms":["*"]}})", nullptr},
    {"other platform only", R"({"type":"file","profile":{},"matches":{"platforms":["windows","macos"]}})",
     "Ignore the function, not match current platform: linux"},
    {"min below", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"min":"0.7"}}})", nullptr},
    {"min equal", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"min":"0.7.2"}}})", nullptr},
    {"max equal", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"max":"0.7.2"}}})", nullptr},
    {"max below", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"max":"0.7.1"}}})",
     "Ignore the function, current app version is higher than max version: 0.7.2 > 0.7.1"},
    {"min above", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"min":"0.8"}}})",
     "Ignore the function, current app version is lower than min version: 0.7.2 < 0.8"},
    {"min a number", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"min":1}}})", nullptr},
    {"min not a version", R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"min":"soon"}}})",
     "Invalid version format"},
};

// The rows show the checks: type must be exactly "file" (a missing or non-text type reports an
// empty name); profile must be present and not null but may be any value; matches must hold
// platforms, where "*" or any case of "linux" passes; app min and max compare inclusively with
// 0.7.2, a non-text bound is skipped and an unparsable one refused.
TEST(FileFunctionBuild, AcceptsOrRefusesWithTheReason) {
  store_app_version("0.7.2");
  for (const auto& c : BUILD_CASES) {
    // Accepted rows pass paths that name no real file, so the worker file's existence is not part
    // of building.
    auto built = build_file_function("file.x", Json::parse(c.config), "w.js", "u.js");
    if (c.refusal) {
      ASSERT_FALSE(built.ok()) << c.label;
      EXPECT_EQ(built.message(), c.refusal) << c.label;
    } else {
      EXPECT_TRUE(built.ok()) << c.label << ": " << (built ? "" : built.message());
    }
  }
}

// With the version "unknown", only a config with an app bound is refused, with the same "Invalid
// version format" text; a config without bounds compares no versions and builds.
TEST(FileFunctionBuild, UnknownVersionRefusesOnlyDefinitionsWithBounds) {
  store_app_version("unknown");
  const Json bounded = Json::parse(R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"max":"9.0"}}})");
  const Json unbounded = Json::parse(R"({"type":"file","profile":{},"matches":{"platforms":["*"]}})");
  auto refused = build_file_function("file.a", bounded, "w", "u");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), "Invalid version format");
  EXPECT_TRUE(build_file_function("file.b", unbounded, "w", "u").ok());
}

// Fallbacks shown: profile.version 2 is not a text and becomes empty, title keeps its object form,
// extensions are lower-cased and deduplicated with the number 3 read as an empty extension,
// platforms are lower-cased, app.max 7 becomes empty, and unknown_key is dropped, leaving seven
// keys.
TEST(FileFunctionBuild, ReadsMembersWithTheirFallbacks) {
  store_app_version("0.7.2");
  const Json config = Json::parse(R"({
    "type": "file", "unknown_key": 1,
    "profile": {"title": {"en": "T", "de": "D"}, "summary": "S", "version": 2, "website": "https://x", "authors": ["a"]},
    "matches": {"extensions": ["PNG", "Jpg", 3, "png"], "platforms": ["*", "Linux"], "app": {"min": "0.1", "max": 7}},
    "variables": [{"name": "v"}]
  })");
  auto built = build_file_function("file.x", config, "/f/files/x/worker.js", "/f/_utils/file.js");
  ASSERT_TRUE(built.ok()) << built.message();
  const Json json = file_function_to_json(*built);
  EXPECT_EQ(json["name"], "file.x");
  EXPECT_EQ(json["func_type"], "file");
  EXPECT_EQ(json["profile"], Json::parse(R"({"authors":["a"],"summary":"S","title":{"de":"D","en":"T"},
                                              "version":"","website":"https://x"})"));
  // Extensions and platforms are sorted before comparing, so the test does not depend on their
  // stored order.
  std::vector<std::string> extensions = json["matches"]["extensions"];
  std::sort(extensions.begin(), extensions.end());
  EXPECT_EQ(extensions, (std::vector<std::string>{"", "jpg", "png"}));
  std::vector<std::string> platforms = json["matches"]["platforms"];
  std::sort(platforms.begin(), platforms.end());
  EXPECT_EQ(platforms, (std::vector<std::string>{"*", "linux"}));
  EXPECT_EQ(json["matches"]["app"], Json::parse(R"({"max":"","min":"0.1"})"));
  EXPECT_EQ(json["variables"], Json::parse(R"([{"name":"v"}])"));
  EXPECT_EQ(json["worker_file"], "/f/files/x/worker.js");
  EXPECT_EQ(json["worker_utils_file"], "/f/_utils/file.js");
  EXPECT_EQ(json.size(), 7u);
}

// With a text profile and no optional members, authors, summary and title are null, version and
// website are empty texts, variables is null, extensions an empty array and both app bounds empty.
TEST(FileFunctionBuild, JsonFormAlwaysCarriesAllKeys) {
  store_app_version("0.7.2");
  auto built = build_file_function("file.y", Json::parse(R"({"type":"file","profile":"p","matches":{"platforms":["*"]}})"),
                                   "w", "u");
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(to_compact_text(file_function_to_json(*built)),
            R"({"func_type":"file","matches":{"app":{"max":"","min":""},"extensions":[],"platforms":["*"]},)"
            R"("name":"file.y","profile":{"authors":null,"summary":null,"title":null,"version":"","website":""},)"
            R"("variables":null,"worker_file":"w","worker_utils_file":"u"})");
}

// İ lower-cases under full mapping to two code points, i plus a combining dot above, which is the
// escaped byte pair; simple per-character mapping would give one. A platforms value that is not an
// array gives an empty set.
TEST(FunctionMatches, LowerCasesWithFullUnicodeMapping) {
  const auto matches = read_function_matches(Json::parse(R"({"extensions":["ÄPFEL","Σ","İ"],"platforms":"x"})"));
  EXPECT_TRUE(matches.extensions.contains("äpfel"));
  EXPECT_TRUE(matches.extensions.contains("σ"));
  EXPECT_TRUE(matches.extensions.contains("i\xCC\x87"));
  EXPECT_TRUE(matches.platforms.empty());
}

}  // namespace
