/*
 * Tests build_tool_function and resolve_tool_bin_path. build_tool_function turns one tool
 * definition's config into a tool function or refuses it with a reason. resolve_tool_bin_path
 * places a written bin path relative to the application data folder. Several refusal cases lack
 * more than the key their message names, so the table also shows which check comes first, and a
 * full config read back through tool_function_to_json pins each field's conversion. The expected
 * platform texts assume the tests run on Linux.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/definition_pack.h"
#include "functions/tool/tool_function.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;

namespace {

// A tool config of the given type and "bin" value, otherwise accepted.
Json tool_config(const std::string& type, const Json& bin) {
  // The platform is written "Linux" while the current one is reported as "linux", yet these
  // configs get past the platform check, so the match ignores case.
  return Json{{"type", type}, {"profile", Json::object()}, {"matches", {{"platforms", {"Linux"}}}}, {"bin", bin}};
}

struct RefusalCase {
  const char* label;
  Json config;
  const char* refusal;
};

TEST(ToolFunctionBuild, RefusesWithTheReason) {
  DefinitionPack pack;
  // "no profile" and "no matches" also lack later keys, so profile is checked before matches, and
  // matches, platform and app version before bin. A null entry for the current platform is taken
  // over "*" and then refused, and a path written as plain text instead of a per-platform object
  // is refused too.
  const std::vector<RefusalCase> cases = {
      {"type in capitals", tool_config("Tool.exe", {{"path", {{"*", "x"}}}}), "Ignore the function, unknown type: Tool.exe"},
      {"file type", tool_config("file", {{"path", {{"*", "x"}}}}), "Ignore the function, unknown type: file"},
      {"no profile", Json{{"type", "tool.model"}, {"matches", {{"platforms", {"*"}}}}},
       "Not found `profile` key in config data"},
      {"no matches", Json{{"type", "tool.model"}, {"profile", 1}}, "Not found `matches` key in config data"},
      {"other platform", Json{{"type", "tool.model"}, {"profile", 1}, {"matches", {{"platforms", {"windows"}}}}},
       "Ignore the function, not match current platform: linux"},
      {"too new", Json{{"type", "tool.model"}, {"profile", 1}, {"matches", {{"platforms", {"*"}}, {"app", {{"min", "1.0"}}}}}},
       "Ignore the function, current app version is lower than min version: 0.7.2 < 1.0"},
      {"no bin", tool_config("tool.model", nullptr), "Not found `bin.path` key in config data"},
      {"null path", tool_config("tool.model", {{"path", nullptr}}), "Not found `bin.path` key in config data"},
      {"platform entry null beats star", tool_config("tool.model", {{"path", {{"linux", nullptr}, {"*", "m.onnx"}}}}),
       "Not found bin path for current platform"},
      {"only another platform", tool_config("tool.model", {{"path", {{"windows", "m.onnx"}}}}),
       "Not found bin path for current platform"},
      {"path a text", tool_config("tool.model", {{"path", "m.onnx"}}), "Not found bin path for current platform"},
      {"no version arguments", tool_config("tool.exe", {{"path", {{"*", "x"}}}}),
       "Missing `version_arguments` in config data for tool.exe"},
      {"empty version arguments", tool_config("tool.exe", {{"path", {{"*", "x"}}}, {"version_arguments", Json::array()}}),
       "Missing `version_arguments` in config data for tool.exe"},
      {"climbs out of the data folder", tool_config("tool.model", {{"path", {{"*", "a/../../etc/passwd"}}}}),
       "Tool path leads outside the application data folder: a/../../etc/passwd"},
  };
  for (const auto& c : cases) {
    // Every case uses the same name and worker files, so the message depends only on the config.
    auto built = build_tool_function("tool.x.y", c.config, "w", "u");
    ASSERT_FALSE(built.ok()) << c.label;
    EXPECT_EQ(built.message(), c.refusal) << c.label;
  }
}

struct PathCase {
  const char* written;
  std::string expected;  // "@" stands for the application-data folder
};

TEST(ToolFunctionBuild, ResolvesBinPaths) {
  DefinitionPack pack;
  // Relative paths are joined to the data folder with doubled slashes collapsed, while "./" and
  // ".." stay as written. "a/../b/x" is accepted because it never leaves the folder. Absolute
  // paths, a bare name such as "exiftool" and a Windows drive path come back unchanged.
  const std::vector<PathCase> cases = {
      {"bin/x", "@/bin/x"},
      {"bin//x", "@/bin/x"},
      {"bin/", "@/bin/"},
      {"./tools/x", "@/./tools/x"},
      {"a/../b/x", "@/a/../b/x"},
      {"/usr/bin/exiftool", "/usr/bin/exiftool"},
      {"exiftool", "exiftool"},
      {"C:\\Tools\\x.exe", "C:\\Tools\\x.exe"},
  };
  for (const auto& c : cases) {
    auto resolved = resolve_tool_bin_path(c.written);
    ASSERT_TRUE(resolved.ok()) << c.written;
    std::string expected = c.expected;
    // Swaps the leading "@" for the data folder, so "@/bin/x" becomes "<data folder>/bin/x".
    if (expected[0] == '@') expected = pack.app_data_dir() + expected.substr(1);
    EXPECT_EQ(*resolved, expected) << c.written;
  }
}

TEST(ToolFunctionBuild, ReadsEveryField) {
  DefinitionPack pack;
  const Json config = Json::parse(R"({
    "type": "tool.exe", "variables": {"ignored": true},
    "profile": {"title": "ExifTool", "version": "1"},
    "matches": {"platforms": ["*"], "extensions": ["JPG"]},
    "bin": {"path": {"linux": "tools/exiftool/exiftool", "*": "other"}, "version_arguments": ["-ver", 1],
            "required_version": {"min": "12.0", "max": 13}, "installation": {"auto": true, "manual": "url"}}
  })");
  auto built = build_tool_function("tool.exe.exiftool", config, "/w.js", "/u.js");
  ASSERT_TRUE(built.ok()) << built.message();
  const Json json = tool_function_to_json(*built);
  EXPECT_EQ(json["name"], "tool.exe.exiftool");
  EXPECT_EQ(json["func_type"], "tool.exe");
  // The "linux" entry wins over "*" and is resolved under the data folder.
  EXPECT_EQ(json["bin_path"], pack.app_data_dir() + "/tools/exiftool/exiftool");
  // Non-text values become empty text: the 1 in version_arguments and the 13 in required_version
  // both give "".
  EXPECT_EQ(json["bin_version_args"], Json::parse(R"(["-ver",""])"));
  EXPECT_EQ(json["required_bin_version"], Json::parse(R"({"max":"","min":"12.0"})"));
  EXPECT_EQ(json["installation"], Json::parse(R"({"auto":true,"manual":"url"})"));
  // A freshly built function has not been probed yet, so available is false and version is empty.
  EXPECT_EQ(json["available"], false);
  EXPECT_EQ(json["version"], "");
  EXPECT_EQ(json["worker_file"], "/w.js");
  EXPECT_EQ(json["worker_utils_file"], "/u.js");
  EXPECT_EQ(json["profile"]["title"], "ExifTool");
  // Extensions are stored in lowercase, "JPG" becoming "jpg". "variables" is dropped, and exactly
  // twelve keys remain.
  EXPECT_EQ(json["matches"]["extensions"], Json::parse(R"(["jpg"])"));
  EXPECT_FALSE(json.contains("variables"));
  EXPECT_EQ(json.size(), 12u);
}

TEST(ToolFunctionBuild, ModelNeedsNoVersionArgumentsAndANumberPathIsEmpty) {
  DefinitionPack pack;
  // A model needs no version_arguments. A non-text path entry gives an empty bin_path instead of a
  // refusal, and an absent installation stays null.
  auto built = build_tool_function("tool.model.m", tool_config("tool.model", {{"path", {{"*", 5}}}}), "w", "u");
  ASSERT_TRUE(built.ok()) << built.message();
  EXPECT_EQ(built->bin_path, "");
  EXPECT_TRUE(built->bin_version_args.empty());
  EXPECT_TRUE(built->installation.is_null());
}

}  // namespace
