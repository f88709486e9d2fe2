/*
 * Exercises the availability check for tool functions and the routing of tool commands. Tests
 * register "executables" or "models" definitions in a DefinitionPack, call load_tools, then call
 * is_tool_available, which runs an executable's version probe or checks a model's path. A success
 * is kept in the registry's available flag until the next load, while a failure is probed again on
 * the next call. The probe scripts record their runs in a file so that tests can count them, and
 * probe_within briefly changes the shared probe time limit. The routing tests send commands
 * through route and check the refusals for unavailable tools and the answers of executable and
 * model tools.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "commands/router.h"
#include "definitions/definition_pack.h"
#include "functions/tool/tool_registry.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::exe_config;
using trevanquil::test::LogCapture;
using trevanquil::test::read_file;
using trevanquil::test::write_script;

namespace {

// A probe program that counts its runs in a file beside it and exits with `code`.
std::string counting_probe(const std::string& folder, int code) {
  // Each run appends one "run" line, which runs_of counts. The returned value is what the tests
  // pass to exe_config as the program.
  return write_script(folder + "/probe.sh", "echo run >> \"$(dirname \"$0\")/runs\"\necho \"$@\"\nexit " +
                                                std::to_string(code));
}

size_t runs_of(const std::string& folder) {
  const std::string runs = read_file(folder + "/runs");
  // Each run leaves one newline, so two probe runs give 2.
  return static_cast<size_t>(std::count(runs.begin(), runs.end(), '\n'));
}

// Whether the tool is available, probed with the given time limit (the default again after).
Result<bool> probe_within(const std::string& name, std::chrono::milliseconds limit) {
  // The limit is shared by all probes, so it is put back to the default before returning, whatever
  // the probe answered.
  set_version_probe_time_limit(limit);
  auto available = is_tool_available(name);
  set_version_probe_time_limit(DEFAULT_VERSION_PROBE_TIME_LIMIT);
  return available;
}

bool flag_of(const std::string& name) {
  // Reads the remembered flag directly under the registry lock, without probing.
  auto registry = TOOL_FUNCTIONS().lock();
  return registry->at(name).available;
}

TEST(ToolAvailability, SuccessfulProbeRunsOnceAndIsRemembered) {
  DefinitionPack pack;
  const std::string folder = pack.app_data_dir() + "/tools/good";
  pack.add("executables", "good", exe_config(counting_probe(folder, 0)));
  ASSERT_TRUE(load_tools().ok());

  // The second call must be answered from the remembered flag, which leaves the runs file holding
  // a single line.
  for (int call = 0; call < 2; ++call) {
    auto available = is_tool_available("tool.exe.good");
    ASSERT_TRUE(available.ok()) << available.message();
    EXPECT_TRUE(*available);
  }
  EXPECT_EQ(runs_of(folder), 1u);
  EXPECT_TRUE(flag_of("tool.exe.good"));

  // The program may go away: the tool stays available until the next load.
  std::filesystem::remove(folder + "/probe.sh");
  EXPECT_TRUE(*is_tool_available("tool.exe.good"));
  // Reloading rebuilds the entry with available false. The next check probes again and fails
  // because the script is gone.
  ASSERT_TRUE(load_tools().ok());
  EXPECT_FALSE(flag_of("tool.exe.good"));
  EXPECT_FALSE(*is_tool_available("tool.exe.good"));
}

TEST(ToolAvailability, FailingProbeIsTriedAgainEveryTime) {
  DefinitionPack pack;
  const std::string folder = pack.app_data_dir() + "/tools/bad";
  pack.add("executables", "bad", exe_config(counting_probe(folder, 1)));
  ASSERT_TRUE(load_tools().ok());
  LogCapture capture;
  // A false answer is not remembered, so both calls run the probe and the runs file ends with two
  // lines.
  EXPECT_FALSE(*is_tool_available("tool.exe.bad"));
  EXPECT_FALSE(*is_tool_available("tool.exe.bad"));
  EXPECT_EQ(runs_of(folder), 2u);
  EXPECT_FALSE(flag_of("tool.exe.bad"));
  EXPECT_TRUE(capture.has("DEBUG Checking tool available: tool.exe.bad"));
}

TEST(ToolAvailability, OutputAndRequiredVersionAreNotCompared) {
  DefinitionPack pack;
  const std::string probe = write_script(pack.app_data_dir() + "/old.sh", "echo 0.1");
  Json config = exe_config(probe);
  // The probe prints "0.1" while 99.0 is the minimum, yet the tool still counts as available.
  config["bin"]["required_version"] = {{"min", "99.0"}};
  pack.add("executables", "old", config);
  ASSERT_TRUE(load_tools().ok());
  EXPECT_TRUE(*is_tool_available("tool.exe.old"));
}

TEST(ToolAvailability, UnregisteredAndMissingProgramsAreNotAvailable) {
  DefinitionPack pack;
  pack.add("executables", "missing", exe_config(pack.app_data_dir() + "/nothing-here"));
  pack.add("executables", "bare", exe_config("trevanquil-no-such-program"));
  ASSERT_TRUE(load_tools().ok());
  LogCapture capture;
  // Four names all answer ok with false rather than failing: an absolute path with no file, a bare
  // program name that does not exist, and two names that were never registered.
  for (const char* name : {"tool.exe.missing", "tool.exe.bare", "tool.exe.unregistered", "tool.model.unregistered"}) {
    auto available = is_tool_available(name);
    ASSERT_TRUE(available.ok()) << name;
    EXPECT_FALSE(*available) << name;
  }
  EXPECT_TRUE(capture.has("DEBUG Not found tool: tool.exe.unregistered in TOOL_FUNCTIONS"));
}

TEST(ToolAvailability, ModelNeedsAnExistingPathAndAFolderCounts) {
  DefinitionPack pack;
  std::filesystem::create_directories(pack.app_data_dir() + "/models/folder");
  // Model paths are written relative to the application data folder; "models/folder" is created
  // beforehand, while "models/none.onnx" never exists.
  for (const auto& [name, path] : {std::pair{"folder", "models/folder"}, std::pair{"absent", "models/none.onnx"}}) {
    pack.add("models", name,
             Json{{"type", "tool.model"}, {"profile", 1}, {"matches", {{"platforms", {"*"}}}},
                  {"bin", {{"path", {{"*", path}}}}}});
  }
  ASSERT_TRUE(load_tools().ok());
  EXPECT_TRUE(*is_tool_available("tool.model.folder"));
  EXPECT_FALSE(*is_tool_available("tool.model.absent"));
}

TEST(ToolAvailability, HungProbeIsEndedAndCountsAsNotAvailable) {
  DefinitionPack pack;
  // The probe starts a child that would hold the output pipe open too.
  const std::string probe = write_script(pack.app_data_dir() + "/hang.sh", "sleep 600 &\nsleep 600");
  pack.add("executables", "hang", exe_config(probe));
  ASSERT_TRUE(load_tools().ok());
  LogCapture capture;
  // The timeout is reported as ok(false) together with a warning that names the limit, not as a
  // failed call.
  auto available = probe_within("tool.exe.hang", std::chrono::milliseconds(300));
  ASSERT_TRUE(available.ok());
  EXPECT_FALSE(*available);
  EXPECT_TRUE(capture.has("WARN Version probe of tool tool.exe.hang did not end within 300 ms; it counts as not available"));
}

TEST(ToolAvailability, ProbeThatExitsCountsEvenWhenItsChildHoldsTheOutput) {
  DefinitionPack pack;
  const std::string folder = pack.app_data_dir();
  // The probe answers and exits at once, but leaves a child that keeps its output open.
  const std::string probe =
      write_script(folder + "/forks.sh", "sleep 600 &\necho $! > \"$(dirname \"$0\")/child\"\necho 1.0\nexit 0");
  pack.add("executables", "forks", exe_config(probe));
  ASSERT_TRUE(load_tools().ok());
  LogCapture capture;
  // Only a regression reaches this limit: the probe itself ends at once.
  auto available = probe_within("tool.exe.forks", std::chrono::seconds(30));
  const std::string child = read_file(folder + "/child");
  // Kills the leftover sleep so that it does not outlive the test; an empty file means the script
  // never wrote the id.
  if (!child.empty()) ::kill(std::stoi(child), SIGKILL);
  ASSERT_TRUE(available.ok()) << available.message();
  EXPECT_TRUE(*available);
  // No version-probe warning may appear, which shows the exit was seen without waiting for the
  // child's open output.
  EXPECT_EQ(capture.count_starting("WARN Version probe"), 0u);
}

// ---- routing of tool commands ----

TEST(ToolRouting, UnavailableToolIsRefusedWithTheRoutersLine) {
  DefinitionPack pack;
  pack.add("executables", "bad", exe_config(write_script(pack.app_data_dir() + "/bad.sh", "exit 1")));
  ASSERT_TRUE(load_tools().ok());
  // Three names are refused alike, each with one message returned and a shorter one logged: an
  // executable whose probe fails, an empty name after "tool.exe." and an unregistered model.
  for (const char* name : {"tool.exe.bad", "tool.exe.", "tool.model.none"}) {
    LogCapture capture;
    auto answer = route(name, Json::object());
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.message(), std::string("Tool `") + name + "` not available, please install it first.");
    EXPECT_TRUE(capture.has(std::string("ERROR Tool `") + name + "` not available."));
  }
  // "tool.model" with no third part is not handled as a tool name but as an unknown command.
  auto unknown = route("tool.model", Json::object());
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.message(), "Unknown command: tool.model");
}

TEST(ToolRouting, ExecutableRunsWithTheRequestsArguments) {
  DefinitionPack pack;
  const std::string program = write_script(pack.app_data_dir() + "/echo.sh", "printf '%s|' \"$@\"");
  pack.add("executables", "echo", exe_config(program));
  ASSERT_TRUE(load_tools().ok());
  // Each argument reaches the program on its own. "a b" keeps its space, the number 2 arrives as
  // "2" and the nested ["c"] as "c", which gives "a b|2|c|".
  auto answer = route("tool.exe.echo", Json{{"arguments", {"a b", 2, {"c"}}}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(answer->content, "a b|2|c|");
}

TEST(ToolRouting, ModelToolAnswersWithoutTouchingTheFile) {
  DefinitionPack pack;
  test::write_file(pack.app_data_dir() + "/m.onnx", "model");
  pack.add("models", "m",
           Json{{"type", "tool.model"}, {"profile", 1}, {"matches", {{"platforms", {"*"}}}},
                {"bin", {{"path", {{"*", pack.app_data_dir() + "/m.onnx"}}}}}});
  ASSERT_TRUE(load_tools().ok());

  struct ModelCase {
    Json params;
    const char* status;
    const char* message;
    Json content;
  };
  // Anything but a non-empty array of arguments gets status "error" inside an ok answer. Only a
  // first argument of "-v" or "--version" gives "is_exists", so {"-v","x"} does while {7,"-v"}
  // answers with null content.
  const ModelCase cases[] = {
      {Json::object(), "error", "No arguments provided.", nullptr},
      {Json{{"arguments", Json::array()}}, "error", "No arguments provided.", nullptr},
      {Json{{"arguments", "-v"}}, "error", "No arguments provided.", nullptr},
      {Json{{"arguments", {"-v", "x"}}}, "ok", "", "is_exists"},
      {Json{{"arguments", {"--version"}}}, "ok", "", "is_exists"},
      {Json{{"arguments", {"run"}}}, "ok", "", nullptr},
      {Json{{"arguments", {7, "-v"}}}, "ok", "", nullptr},
  };
  for (const auto& c : cases) {
    auto answer = route("tool.model.m", c.params);
    ASSERT_TRUE(answer.ok()) << c.params.dump();
    EXPECT_EQ(answer->status, c.status) << c.params.dump();
    EXPECT_EQ(answer->message, c.message) << c.params.dump();
    EXPECT_EQ(answer->content, c.content) << c.params.dump();
    // No model answer lists any output paths.
    EXPECT_TRUE(answer->output_paths.empty());
  }
}

}  // namespace
