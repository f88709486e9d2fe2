/*
 * Checks how a CommandResult becomes JSON text: compact form, keys in byte order, escaping only
 * where JSON requires it, and replacement characters for invalid UTF-8 in content or output paths.
 * It then runs a table of cases through get_string_param, which looks a parameter up under a list
 * of alias names. The table pins down the lookup order and each refusal message.
 */
#include <gtest/gtest.h>

#include "commands/command_result.h"
#include "commands/params.h"
#include "support/test_support.h"

using namespace trevanquil;

TEST(CommandResult, OkResultIsWrittenCompactWithKeysInByteOrder) {
  EXPECT_EQ(to_compact_text(command_result_to_json(ok_result())),
            R"({"content":null,"message":"","output_paths":[],"status":"ok"})");
}

TEST(CommandResult, ContentObjectsAreSortedAndTextIsEscapedOnlyWhereJsonRequires) {
  CommandResult result = ok_result();
  result.content = Json{{"b", 1}, {"a", "x\"\\\b\t\n\f\r\x01y"}};
  add_output_path(result, "/home/zoë/été.txt");
  EXPECT_EQ(to_compact_text(command_result_to_json(result)),
            "{\"content\":{\"a\":\"x\\\"\\\\\\b\\t\\n\\f\\r\\u0001y\",\"b\":1},\"message\":\"\","
            "\"output_paths\":[\"/home/zoë/été.txt\"],\"status\":\"ok\"}");
}

TEST(CommandResult, PathsWithBytesThatAreNotUtf8AreWrittenWithReplacementCharacters) {
  CommandResult result = ok_result();
  add_output_path(result, std::string("/tmp/a\xff\xfe.txt"));
  // The lone lead byte before "(" is one bad sequence, so a single replacement character stands in
  // front of "(".
  result.content = std::string("bad \xc3(");
  EXPECT_EQ(to_compact_text(command_result_to_json(result)),
            "{\"content\":\"bad \xEF\xBF\xBD(\",\"message\":\"\",\"output_paths\":[\"/tmp/a\xEF\xBF\xBD\xEF\xBF\xBD.txt\"],"
            "\"status\":\"ok\"}");
}

struct StringParamCase {
  const char* params;
  const char* expected;  // the value, or "ERR: <message>"
};

// Lets gtest print a case readably when it fails.
void PrintTo(const StringParamCase& c, std::ostream* out) { *out << c.params << " -> " << c.expected; }

class GetStringParam : public testing::TestWithParam<StringParamCase> {};

TEST_P(GetStringParam, FollowsAliasOrderAndRefusals) {
  const auto& c = GetParam();
  // Aliases are tried in order: input_file first, then input_path.
  auto answer = get_string_param({"input_file", "input_path"}, Json::parse(c.params));
  // Folds success and failure into one string so each case compares to a single expected text.
  const std::string got = answer ? *answer : "ERR: " + answer.message();
  EXPECT_EQ(got, c.expected) << c.params;
}

// A null falls through to the next alias, but an empty string stops with "Missing value". A wrong
// type is invalid. Params that are not an object count as missing. Names are case-sensitive.
// Whitespace-only text is accepted as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetStringParam,
    testing::Values(StringParamCase{R"({"input_file":"a.txt"})", "a.txt"},
                    StringParamCase{R"({"input_file":null,"input_path":"b.txt"})", "b.txt"},
                    StringParamCase{R"({"input_file":"","input_path":"b.txt"})",
                                    "ERR: Missing value for parameter: input_file"},
                    StringParamCase{R"({"input_path":5})", "ERR: Invalid parameter: input_path"},
                    StringParamCase{R"({"input_file":["a"]})", "ERR: Invalid parameter: input_file"},
                    StringParamCase{R"({})", "ERR: Missing parameter: input_file"},
                    StringParamCase{R"(["input_file"])", "ERR: Missing parameter: input_file"},
                    StringParamCase{R"(null)", "ERR: Missing parameter: input_file"},
                    StringParamCase{R"({"Input_File":"a"})", "ERR: Missing parameter: input_file"},
                    StringParamCase{R"({"input_file":"   "})", "   "}),
    [](const auto& info) { return trevanquil::test::case_name(info.index, info.param.params); });
