/*
 * Tests how shell.* commands turn JSON parameters into program arguments and run the named
 * program. flatten_shell_argument writes numbers as plain decimal text. collect_shell_arguments
 * flattens nested arrays in order and refuses null, booleans and objects before any program
 * starts. route then runs the program with each value as one literal argument and returns its
 * output. An ignore_error key turns a failing run into an ok answer. The final test repeats the
 * argument case through the command interface in a separate process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/router.h"
#include "commands/shell_cmd.h"
#include "log/log.h"
#include "support/test_programs.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::run_invoke;
using trevanquil::test::LogCapture;
using trevanquil::test::ScopedEnv;
using trevanquil::test::write_script;
using trevanquil::test::TempAppData;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

// Prints each argument on its own line, so blanks inside one stay visible.
std::string write_arg_echo(const TempDir& temp) {
  return write_script(temp / "args.sh", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done");
}

// Parses JSON text so the cases can be written as literals.
Json parse(const std::string& text) { return Json::parse(text); }

TEST(FlattenShellArgument, NumbersTakeThePlainDecimalForm) {
  // Integers up to the unsigned 64-bit maximum keep every digit; other numbers become plain
  // decimal text with no exponent, a trailing .0 is dropped, and -0.0 keeps its sign.
  const std::pair<std::string, std::string> cases[] = {
      {"0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      // Beyond the unsigned range: a double, written with its shortest digits.
      {"18446744073709551616", "18446744073709552000"},
      {"-3", "-3"},
      {"-9223372036854775808", "-9223372036854776000"},
      {"2.5", "2.5"},
      {"1.0", "1"},
      {"-0.0", "-0"},
      {"0.1", "0.1"},
      {"1e21", "1000000000000000000000"},
      {"1e23", "100000000000000000000000"},
      {"-1e23", "-100000000000000000000000"},
      {"1.7976931348623157e308", "17976931348623157" + std::string(292, '0')},
      {"5e-324", "0." + std::string(323, '0') + "5"},
      {"1e-7", "0.0000001"},
      {"0.000123", "0.000123"},
      {"12345.678e3", "12345678"},
      {"9007199254740993.0", "9007199254740992"},
      {"123456789.125", "123456789.125"},
  };
  // 9007199254740993 is 2^53+1, which a double cannot hold, so it prints as 9007199254740992;
  // -2^63 is also printed from its double value.
  for (const auto& [json, text] : cases) {
    std::vector<std::string> out;
    ASSERT_TRUE(flatten_shell_argument(parse(json), out).ok()) << json;
    EXPECT_EQ(out, std::vector<std::string>{text}) << json;
  }
}

TEST(FlattenShellArgument, RefusesNullBooleansAndObjects) {
  LogCapture capture;
  // Each case names the first value refused while nested arrays are flattened, with objects dumped
  // compactly and their keys sorted; the last case stops at false, so the string after it is never
  // examined.
  const std::pair<std::string, std::string> cases[] = {
      {"[true]", "true"},
      {"[null]", "null"},
      {"[\"a\", [\"b\", {\"k\": [1, 2], \"a\": null}]]", "{\"a\":null,\"k\":[1,2]}"},
      {"[1, false, \"never reached\"]", "false"},
  };
  for (const auto& [json, shown] : cases) {
    auto collected = collect_shell_arguments(parse(json));
    ASSERT_FALSE(collected.ok()) << json;
    // The returned message has a space before the colon, while the logged line has none.
    EXPECT_EQ(collected.message(), "Invalid type of command argument : " + shown);
    EXPECT_TRUE(capture.has("ERROR Invalid type of command argument: " + shown)) << json;
  }
}

TEST(ShellCommand, FlattenedArgumentsReachTheProgramOneEach) {
  TempDir temp;
  const std::string echo = write_arg_echo(temp);
  // Nested arrays are flattened in order and numbers take their decimal text. Every value reaches
  // the script as one literal argument, including the empty string, the one with a blank and the
  // $(...) text.
  auto answer = route("shell." + echo,
                      parse(R"json({"arguments": [1, -2, 2.5, ["a", ["b"]], "c", 1e21, "", "x y", "$(touch pwned)"]})json"));
  ASSERT_TRUE(answer.ok()) << answer.message();
  // Content is the script's output without its final newline; the empty argument shows as an empty
  // line.
  EXPECT_EQ(answer->content, "1\n-2\n2.5\na\nb\nc\n1000000000000000000000\n\nx y\n$(touch pwned)");
  EXPECT_EQ(answer->status, "ok");
  EXPECT_TRUE(answer->output_paths.empty());
}

TEST(ShellCommand, ArgumentsThatAreNotAnArrayMeanNone) {
  TempDir temp;
  const std::string count = write_script(temp / "count.sh", "printf '%s' $#");
  // A missing, string or null arguments value, and params that are not an object, all run the
  // program with no arguments, so $# prints 0.
  for (const char* params : {R"({})", R"({"arguments": "a b"})", R"({"arguments": null})", R"([1, 2])"}) {
    auto answer = route("shell." + count, parse(params));
    ASSERT_TRUE(answer.ok()) << params;
    EXPECT_EQ(answer->content, "0") << params;
  }
}

TEST(ShellCommand, BadArgumentStartsNoProgram) {
  TempDir temp;
  const std::string marker = temp / "started";
  const std::string program = write_script(temp / "mark.sh", "touch '" + marker + "'");
  // The nested object is refused during collection, before the program starts, so the marker file
  // is never created.
  auto answer = route("shell." + program, parse(R"({"arguments": ["a", [{"x": 1}]]})"));
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "Invalid type of command argument : {\"x\":1}");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ShellCommand, FailureIsAnErrorUnlessIgnored) {
  TempDir temp;
  LogCapture capture;
  const std::string failing = write_script(temp / "fail.sh", "echo broken >&2; exit 2");
  auto failed = route("shell." + failing, Json::object());
  ASSERT_FALSE(failed.ok());
  // The program's error output becomes the message, and the exit code 2 makes the call fail.
  EXPECT_EQ(failed.message(), "broken");
  EXPECT_TRUE(capture.has("ERROR Failed to executing command: broken"));

  // The key's presence decides, whatever its value.
  for (const char* params : {R"({"ignore_error": false})", R"({"ignore_error": null})", R"({"ignore_error": true})"}) {
    auto ignored = route("shell." + failing, parse(params));
    ASSERT_TRUE(ignored.ok()) << params;
    EXPECT_EQ(ignored->status, "ok");
    // With the error ignored, the error output comes back as content with status ok.
    EXPECT_EQ(ignored->content, "broken");
  }
  EXPECT_TRUE(capture.has("WARN Ignoring error: broken"));
}

TEST(ShellCommand, ProgramIsTheNameWithEveryShellPrefixRemoved) {
  TempDir temp;
  write_script(temp / "tqhello", "echo hello from tqhello");
  ScopedEnv path("PATH", temp.path().c_str());
  // Every "shell." in the name is removed, not only the leading one: shell.tqshell.hello becomes
  // tqhello, which is then found through PATH.
  for (const char* command : {"shell.tqhello", "shell.tqshell.hello", "shell.shell.tqhello"}) {
    auto answer = route(command, Json::object());
    ASSERT_TRUE(answer.ok()) << command << ": " << answer.message();
    EXPECT_EQ(answer->content, "hello from tqhello") << command;
  }
  auto missing = route("shell.tq-no-such-program", Json::object());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "program not found");
  // A name that is empty after the prefix is refused with its own message.
  auto empty = route("shell.", Json::object());
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.message(), "program path has no file name");
}

TEST(ShellCommand, ThroughTheInterfaceArgumentsStayLiteral) {
  TempAppData app_data;
  TempDir temp;
  const std::string echo = write_arg_echo(temp);
  // Runs in a separate process through the interface; the large integer is parsed and printed as
  // plain digits there too.
  const auto output = run_invoke({"action_call", "shell." + echo,
                                  R"json({"arguments":[1,-2,2.5,["a",["b"]],"c",1000000000000000000000,"$(touch pwned)"]})json"});
  ASSERT_EQ(output.exit_code, 0) << output.err;
  const Json answer = Json::parse(output.out);
  EXPECT_EQ(answer["content"], "1\n-2\n2.5\na\nb\nc\n1000000000000000000000\n$(touch pwned)");
  // Neither the working folder nor the temp folder gains the file named in the $(...) text, so no
  // shell expanded it.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(temp / "pwned"));
}

}  // namespace
