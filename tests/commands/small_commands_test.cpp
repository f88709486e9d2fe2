/*
 * Tests the small commands reached through route: array.get, semver.compare and the env.* queries.
 * content_of expects a successful answer with status ok, an empty message and no output paths, and
 * returns its content. error_of returns the failure message instead. Interface cases go through
 * run_invoke, where each call prints one line: the answer as compact JSON, or ERR: followed by the
 * message. Error cases follow the order in which each command checks its parameters, so the first
 * missing or wrong field decides the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/router.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::run_invoke;
using trevanquil::test::ScopedEnv;
using trevanquil::test::TempAppData;

namespace {

// On failure it returns JSON null, so the caller's comparison fails instead of reading an answer
// that is not there.
Json content_of(const std::string& command, const std::string& params) {
  auto answer = route(command, Json::parse(params));
  EXPECT_TRUE(answer.ok()) << command << " " << params << ": " << (answer.ok() ? "" : answer.message());
  if (!answer.ok()) return nullptr;
  EXPECT_EQ(answer->status, "ok");
  EXPECT_EQ(answer->message, "");
  EXPECT_TRUE(answer->output_paths.empty());
  return answer->content;
}

// A successful call yields "(no error)", which then shows up in the comparison with the expected
// message.
std::string error_of(const std::string& command, const std::string& params) {
  auto answer = route(command, Json::parse(params));
  EXPECT_FALSE(answer.ok()) << command << " " << params;
  return answer.ok() ? "(no error)" : answer.message();
}

// A negative index counts from the end: -1 is the last element and -3 the first of three. Objects
// compare as JSON values, so key order does not matter, and extra params are ignored.
TEST(ArrayGet, PicksFromEitherEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"array": [10, 20, 30], "index": 0})", "10"},
      {R"({"array": [10, 20, 30], "index": 2})", "30"},
      {R"({"array": [10, 20, 30], "index": -1})", "30"},
      {R"({"array": [10, 20, 30], "index": -3})", "10"},
      {R"({"array": [{"b": [1, null], "a": "x"}], "index": 0})", R"({"a": "x", "b": [1, null]})"},
      {R"({"array": [{"b": [1, null], "a": "x"}], "index": -1})", R"({"a": "x", "b": [1, null]})"},
      {R"({"array": [null, "t"], "index": 0, "extra": true})", "null"},
  };
  for (const auto& [params, expected] : cases) EXPECT_EQ(content_of("array.get", params), Json::parse(expected)) << params;
}

// Only JSON integers within the signed 64-bit range count as indexes, so 1.0, 1e2 and
// 9223372036854775808 are refused as not integers. For length n the valid range is -n to n-1: 3
// and -4 fall outside it for three elements, the 64-bit extremes for one, and an empty array has
// no valid index.
TEST(ArrayGet, RefusesWhatIsNotAnArrayOrAnIndex) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"index": 0})", "`array` is required"},
      {R"([1, 2])", "`array` is required"},
      {R"({"array": "abc", "index": 0})", "`array` must be an array"},
      {R"({"array": null, "index": 0})", "`array` must be an array"},
      {R"({"array": [1]})", "`index` is required"},
      {R"({"array": [1], "index": "0"})", "`index` must be an integer"},
      {R"({"array": [1], "index": 1.5})", "`index` must be an integer"},
      {R"({"array": [1], "index": 1.0})", "`index` must be an integer"},
      {R"({"array": [1], "index": 1e2})", "`index` must be an integer"},
      {R"({"array": [1], "index": null})", "`index` must be an integer"},
      {R"({"array": [1], "index": 9223372036854775808})", "`index` must be an integer"},
      {R"({"array": [10, 20, 30], "index": 3})", "Index out of range"},
      {R"({"array": [10, 20, 30], "index": -4})", "Index out of range"},
      {R"({"array": [10], "index": 9223372036854775807})", "Index out of range"},
      {R"({"array": [10], "index": -9223372036854775808})", "Index out of range"},
      {R"({"array": [], "index": 0})", "Index out of range"},
      {R"({"array": [], "index": -1})", "Index out of range"},
  };
  for (const auto& [params, message] : cases) EXPECT_EQ(error_of("array.get", params), message) << params;
}

TEST(SemverCompare, ReadsItsThreeTexts) {
  // Components compare as numbers: 10 beats 9, even though "1.10" sorts before "1.9" as text.
  EXPECT_EQ(content_of("semver.compare", R"({"version1": "1.10.0", "operator": ">", "version2": "1.9.9"})"), true);
  // 1.2 and 1.2.0 compare equal, as the interface case below also shows, so lt is false.
  EXPECT_EQ(content_of("semver.compare", R"({"version1": "1.2", "operator": "lt", "version2": "1.2.0"})"), false);
  // Fields are checked in the order version1, version2, operator, and the version format before
  // the operator, so "x" with "bad" reports the format.
  const std::pair<std::string, std::string> cases[] = {
      {R"({})", "`version1` is required"},
      {R"({"version1": 1.2, "version2": "1.2", "operator": "="})", "`version1` must be a string"},
      {R"({"version1": "1.2", "operator": "="})", "`version2` is required"},
      {R"({"version1": "1.2", "version2": null, "operator": "="})", "`version2` must be a string"},
      {R"({"version1": "1.2", "version2": "1.2"})", "`operator` is required"},
      {R"({"version1": "1.2", "version2": "1.2", "operator": 1})", "`operator` must be a string"},
      {R"({"version1": "x", "version2": "1.2", "operator": "bad"})", "Invalid version format"},
      {R"({"version1": "1.2", "version2": "1.2", "operator": "=="})", "Invalid operator"},
  };
  for (const auto& [params, message] : cases) EXPECT_EQ(error_of("semver.compare", params), message) << params;
}

TEST(SemverCompare, ThroughTheInterface) {
  TempAppData app_data;
  struct InvokeCase {
    std::string params, line;
  };
  // Operators accept words such as ne as well as symbols, but EQ and == are refused. Text around
  // the numbers, as in release-2.0.1-beta, is accepted, a single number such as 10 is not, and
  // non-ASCII bytes give an invalid digit error. 4294967296 is one more than the largest 32-bit
  // unsigned value and fails as too large even with an invalid operator, so the numbers are read
  // first.
  const InvokeCase cases[] = {
      {R"({"version1":"1.2","operator":"=","version2":"1.2.0"})", R"({"content":true,"message":"","output_paths":[],"status":"ok"})"},
      {R"({"version1":"release-2.0.1-beta","operator":">=","version2":"2.0"})", R"({"content":true,"message":"","output_paths":[],"status":"ok"})"},
      {R"({"version1":"1.0","operator":"ne","version2":"1.0.0"})", R"({"content":false,"message":"","output_paths":[],"status":"ok"})"},
      {"{\"version1\":\"\xD9\xA1.\xD9\xA2\",\"operator\":\"=\",\"version2\":\"1.2\"}", "ERR: invalid digit found in string"},
      {R"({"version1":"4294967296.0","operator":"=","version2":"1.0"})", "ERR: number too large to fit in target type"},
      {R"({"version1":"4294967296.0","operator":"??","version2":"1.0"})", "ERR: number too large to fit in target type"},
      {R"({"version1":"10","operator":"=","version2":"1.0"})", "ERR: Invalid version format"},
      {R"({"version1":"1.0","operator":"EQ","version2":"1.0"})", "ERR: Invalid operator"},
  };
  for (const auto& c : cases) {
    const auto output = run_invoke({"action_call", "semver.compare", c.params});
    EXPECT_EQ(output.out, c.line + "\n") << c.params;
  }
}

TEST(EnvCommands, AnswerTheirConstants) {
  EXPECT_EQ(content_of("env.platform", "{}"), "linux");
  // Null params are accepted for these queries.
  EXPECT_EQ(content_of("env.platform", "null"), "linux");
#if defined(__x86_64__)
  EXPECT_EQ(content_of("env.arch", "{}"), "x86_64");
#endif
#ifdef NDEBUG
  EXPECT_EQ(content_of("env.is_debug", "{}"), false);
#else
  EXPECT_EQ(content_of("env.is_debug", "{}"), true);
#endif
}

TEST(EnvCommands, FoldersOfTheUser) {
  TempAppData app_data;
  ScopedEnv home("HOME", "/home/ann");
  EXPECT_EQ(content_of("env.app_data_dir", "{}"), app_data.app_data_dir());
  // Reporting the folder does not create it.
  EXPECT_FALSE(std::filesystem::exists(app_data.app_data_dir()));
  EXPECT_EQ(content_of("env.home_dir", "{}"), "/home/ann");
}

TEST(EnvCommands, FolderNamesThatAreNotTextAreRefused) {
  ScopedEnv home("HOME", "/home/\xff");
  ScopedEnv data("XDG_DATA_HOME", "/data/\xfe");
  // Both folder commands fail once these variables hold bytes that are not valid UTF-8.
  EXPECT_EQ(error_of("env.home_dir", "{}"), "path contains invalid UTF-8 characters");
  EXPECT_EQ(error_of("env.app_data_dir", "{}"), "path contains invalid UTF-8 characters");
}

}  // namespace
