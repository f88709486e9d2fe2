// The loaders and tool commands driven through the invoke harness, as the interface does.
#include <gtest/gtest.h>

#include <string>

#include "definitions/definition_pack.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::exe_config;
using trevanquil::test::file_config;
using trevanquil::test::run_invoke;
using trevanquil::test::write_script;

namespace {

// The load answers the JSON text "ok" on stdout while the count and the warning go to stderr, so
// one unreadable config does not fail the call.
TEST(InvokeAcceptance, LoadFileFunctionsAnswersOkAndLogsTheCountAndWarnings) {
  DefinitionPack pack;  // the harness stores 0.7.2 itself, so functions/v0.7 is read
  pack.add("files", "good", file_config({"png"}));
  pack.add_text("files", "broken", "{");
  // XDG_DATA_HOME points the harness process at the pack's temporary data folder.
  auto out = run_invoke({"action_call", "load.file.functions", "{}"}, {"XDG_DATA_HOME=" + pack.data_home()});
  EXPECT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(out.out, "\"ok\"\n");
  EXPECT_NE(out.err.find("Loaded 1 file functions"), std::string::npos) << out.err;
  EXPECT_NE(out.err.find("Failed to read config.json: "), std::string::npos) << out.err;
}

TEST(InvokeAcceptance, ToolProbedInTheSameProcessAfterLoadTools) {
  DefinitionPack pack;
  const std::string folder = pack.app_data_dir() + "/tools";
  pack.add("executables", "bad", exe_config(write_script(folder + "/bad.sh", "exit 1")));
  pack.add("executables", "good",
           exe_config(write_script(folder + "/good.sh", "echo \"$@\" >> \"$(dirname \"$0\")/runs\"\necho \"$@\"")));
  // "--" separates calls within one harness process, so what load.tools found is still in place
  // for the three tool calls that follow.
  auto out = run_invoke({"action_call", "load.tools", "{}", "--", "action_call", "tool.exe.bad", R"({"arguments":["x"]})",
                         "--", "action_call", "tool.exe.good", R"({"arguments":["one"]})", "--", "action_call",
                         "tool.exe.good", R"({"arguments":["two"]})"},
                        {"XDG_DATA_HOME=" + pack.data_home()});
  EXPECT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(out.out,
            "\"ok\"\n"
            "ERR: Tool `tool.exe.bad` not available, please install it first.\n"
            R"({"content":"one","message":"","output_paths":[],"status":"ok"})" "\n"
            R"({"content":"two","message":"","output_paths":[],"status":"ok"})" "\n");
  // The version probe ran once, before the first of the two calls.
  EXPECT_EQ(test::read_file(folder + "/runs"), "--version\none\ntwo\n");
}

}  // namespace
