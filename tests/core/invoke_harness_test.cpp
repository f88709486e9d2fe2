/*
 * Runs the invoke harness as a separate program through run_invoke, passing calls separated by
 * "--". Each run yields the answer lines, exit code and error output. Every call's answer takes
 * one line, with failures prefixed "ERR: ", and the exit code follows the last call.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

using trevanquil::test::read_file;
using trevanquil::test::run_invoke;
using trevanquil::test::TempAppData;

TEST(InvokeHarness, AnswersEachCallOnItsOwnLine) {
  TempAppData app_data;
  auto out = run_invoke({"action_call", "is.dev", "{}", "--", "action_call", "nope", "{}", "--",
                         "file_function_command_invoke", "shell.ls", "{}", "--", "file_function_command_invoke", "",
                         "{}"});
  EXPECT_EQ(out.out,
            "false\n"
            "ERR: Unknown command: nope\n"
            "ERR: shell command is not allowed\n"
            "ERR: file function's command caller name is empty\n");
  // The last call failed, so the exit code is 1.
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_NE(out.err.find("App version: 0.7.2"), std::string::npos) << out.err;
}

TEST(InvokeHarness, ExitStatusFollowsTheLastCall) {
  TempAppData app_data;
  EXPECT_EQ(run_invoke({"action_call", "nope", "{}", "--", "action_call", "is.dev", "{}"}).exit_code, 0);
  // A call missing its params argument exits with 2, which is distinct from a failed call.
  EXPECT_EQ(run_invoke({"action_call", "is.dev"}).exit_code, 2);
}

TEST(InvokeHarness, SettingsGoBelowTheDataFolder) {
  TempAppData app_data;
  auto out = run_invoke({"config_call", "ui", "set", R"({"b":1,"a":"é"})", "--", "config_call", "bad", "get_all", "{}"});
  EXPECT_EQ(out.out, "{\"a\":\"é\",\"b\":1}\nERR: Invalid scope: bad\n");
  EXPECT_EQ(read_file(app_data.app_data_dir() + "/settings/user/ui.json"), "{\n  \"a\": \"é\",\n  \"b\": 1\n}");
}

TEST(InvokeHarness, HostileParamsNeverCrashIt) {
  TempAppData app_data;
  const std::string deep(100000, '[');  // one argument may hold at most 128 KiB
  for (const std::string& params : {deep, std::string("\"\xff\xfe\""), std::string("{\"a\":"), std::string("[\x01]")}) {
    // Each params text fails to parse and is answered as an error line with exit code 1 rather
    // than a crash.
    auto out = run_invoke({"file_function_command_invoke", "path.read", params});
    EXPECT_EQ(out.exit_code, 1);
    EXPECT_EQ(out.out.rfind("ERR: Failed to unpack command_params: ", 0), 0u) << out.out;
  }
}
