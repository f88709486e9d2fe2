/*
 * Tests how load_tools fills the tool registry and how the tool commands read it. Folders under
 * "executables" and "models" are registered as "tool.exe.<folder>" and "tool.model.<folder>". A
 * faulty folder is skipped with a warning instead of failing the load. tool_data_get_all_tools
 * lists the catalogue, and tool_data_get_bin_path and get_tool_bin_path look up one path; while
 * the TOOL_FUNCTIONS lock is poisoned, each of these, is_tool_available and load_tools fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "commands/tools_cmd.h"
#include "definitions/definition_pack.h"
#include "functions/tool/tool_registry.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::exe_config;
using trevanquil::test::LogCapture;

namespace {

Json model_config(const std::string& path) {
  return Json{{"type", "tool.model"},
              {"profile", {{"title", "M"}}},
              {"matches", {{"platforms", {"*"}}}},
              {"bin", {{"path", {{"*", path}}}}}};
}

// Copies the names into a set under the lock, so comparisons ignore registry order.
std::set<std::string> registered_names() {
  std::set<std::string> names;
  auto registry = TOOL_FUNCTIONS().lock();
  for (const auto& [name, tool] : *registry) names.insert(name);
  return names;
}

TEST(ToolRegistry, LoadsBothKindsAndWarnsAboutBadFolders) {
  DefinitionPack pack;
  // The same folder name under both kinds gives two entries, told apart by their prefixes.
  pack.add("executables", "same", exe_config("/bin/true"));
  pack.add("models", "same", model_config("models/m.onnx"));
  // This _utils folder has no config.json and is the source of the one read warning.
  std::filesystem::create_directories(pack.functions_dir() + "/executables/_utils");
  pack.add("executables", "no_args", Json::parse(R"({"type":"tool.exe","profile":{},"matches":{"platforms":["*"]},
                                                     "bin":{"path":{"*":"x"},"version_arguments":[]}})"));
  // The false argument goes with the "Worker file not found" warning below, and this model is
  // skipped.
  pack.add("models", "no_worker", model_config("m"), false);

  LogCapture capture;
  ASSERT_TRUE(load_tools().ok());
  EXPECT_EQ(registered_names(), (std::set<std::string>{"tool.exe.same", "tool.model.same"}));
  EXPECT_EQ(capture.count_starting("WARN Failed to read config.json: "), 1u);
  EXPECT_TRUE(capture.has(
      "WARN Ignore function tool.exe.no_args, Missing `version_arguments` in config data for tool.exe"));
  EXPECT_TRUE(capture.has("WARN Worker file not found: " + pack.functions_dir() + "/models/no_worker/worker.js"));
  EXPECT_TRUE(capture.has("DEBUG Loading executables tool functions"));
  // Only "same" survives in each kind, hence one loaded function per kind.
  EXPECT_TRUE(capture.has("INFO Loaded 1 executables tool functions"));
  EXPECT_TRUE(capture.has("INFO Loaded 1 models tool functions"));

  auto registry = TOOL_FUNCTIONS().lock();
  EXPECT_EQ(registry->at("tool.model.same").bin_path, pack.app_data_dir() + "/models/m.onnx");
  // The worker utils file is the shared one under functions_dir/_utils, not a file in the
  // executables folder.
  EXPECT_EQ(registry->at("tool.exe.same").worker_utils_file, pack.functions_dir() + "/_utils/tool.js");
}

TEST(ToolRegistry, CatalogueListsNamesSortedPerKind) {
  DefinitionPack pack;
  for (const char* name : {"zeta", "Alpha", "beta"}) pack.add("executables", name, exe_config("/bin/true"));
  pack.add("models", "rmbg", model_config("m.onnx"));
  ASSERT_TRUE(load_tools().ok());
  auto answer = tool_data_get_all_tools(Json::array());
  ASSERT_TRUE(answer.ok()) << answer.message();
  const Json& content = answer->content;
  // Names sort in byte order within each kind, so "Alpha" comes before "beta".
  EXPECT_EQ(content["exe_names"], Json::parse(R"(["tool.exe.Alpha","tool.exe.beta","tool.exe.zeta"])"));
  EXPECT_EQ(content["model_names"], Json::parse(R"(["tool.model.rmbg"])"));
  EXPECT_EQ(content["items"].size(), 4u);
  // A bare name such as "m.onnx" is kept as written, unlike "models/m.onnx" in the test above,
  // which is joined to the data folder.
  EXPECT_EQ(content["items"]["tool.model.rmbg"]["bin_path"], "m.onnx");
  // Listing the catalogue does not probe, so available stays false.
  EXPECT_EQ(content["items"]["tool.exe.beta"]["available"], false);
}

TEST(ToolRegistry, EmptyCatalogueAndPoisonedLock) {
  DefinitionPack pack;
  ASSERT_TRUE(load_tools().ok());
  auto empty = tool_data_get_all_tools(Json::object());
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(to_compact_text(empty->content), R"({"exe_names":[],"items":{},"model_names":[]})");

  // The poison is cleared only after all four calls, so each of them meets the poisoned lock.
  TOOL_FUNCTIONS().poison();
  auto catalogue = tool_data_get_all_tools(Json::object());
  auto path = tool_data_get_bin_path(Json{{"name", "x"}});
  auto available = is_tool_available("x");
  auto loaded = load_tools();
  TOOL_FUNCTIONS().clear_poison_for_test();
  for (const auto* message : {&catalogue.message(), &path.message(), &available.message()}) {
    EXPECT_EQ(*message, "Failed to acquire lock TOOL_FUNCTIONS");
  }
  ASSERT_FALSE(loaded.ok());
  // load_tools returns the lock's own error text, while the other three return a fixed message.
  EXPECT_EQ(loaded.message(), "poisoned lock: another task failed inside");
}

TEST(ToolRegistry, BinPathCommandAndLookup) {
  DefinitionPack pack;
  pack.add("models", "m", model_config("/opt/m.onnx"));
  ASSERT_TRUE(load_tools().ok());

  // The command accepts either "tool_name" or "name" as the key.
  for (const char* key : {"tool_name", "name"}) {
    auto answer = tool_data_get_bin_path(Json{{key, "tool.model.m"}});
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(to_compact_text(command_result_to_json(*answer)),
              R"({"content":"/opt/m.onnx","message":"","output_paths":[],"status":"ok"})");
  }
  // An unknown tool gives an ok result whose status is "error", whereas a missing key fails the
  // call itself.
  auto missing = tool_data_get_bin_path(Json{{"tool_name", "tool.model.x"}});
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing->status, "error");
  EXPECT_EQ(missing->message, "Tool `tool.model.x` not found.");
  EXPECT_TRUE(missing->content.is_null());
  auto no_key = tool_data_get_bin_path(Json::object());
  ASSERT_FALSE(no_key.ok());
  EXPECT_EQ(no_key.message(), "Missing parameter: tool_name");

  LogCapture capture;
  // The lower-level lookup fails outright and logs the same text at ERROR level.
  auto unknown = get_tool_bin_path("tool.exe.none");
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.message(), "Not found tool bin path for: tool.exe.none");
  EXPECT_TRUE(capture.has("ERROR Not found tool bin path for: tool.exe.none"));
}

}  // namespace
