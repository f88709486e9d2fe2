#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/router.h"
#include "lib/regex.h"

using namespace trevanquil;

namespace {

const std::string LIMIT_ERROR =
    "regular expression stopped: it exceeded the match limit of 10000000 backtracking steps";

// A runaway pattern either settles quickly with the plain answer or stops at the limit;
// it never holds the thread.
void expect_no_match_or_limit(const std::string& command, const Json& params) {
  auto answer = route(command, params);
  if (answer.ok()) {
    const Json content = command_content(*answer);
    EXPECT_TRUE(content == false || content == Json::array()) << content.dump();
  } else {
    EXPECT_EQ(answer.message(), LIMIT_ERROR);
  }
}

TEST(RegexLimits, CatastrophicPatternsEndWithAnswerOrLimitError) {
  const std::string thirty_a_and_b = std::string(30, 'a') + "b";
  expect_no_match_or_limit("text.regex.match", {{"text", thirty_a_and_b}, {"pattern", "(a+)+$"}});
  expect_no_match_or_limit("text.regex.find_all", {{"text", thirty_a_and_b}, {"pattern", "(a+)+$"}});
  // Alternatives that overlap and a capture on each round defeat the engine's
  // possessive and literal shortcuts, so this one has to reach the limit.
  const std::string words = std::string(40, 'a') + "!";
  auto answer = route("text.regex.match", {{"text", words}, {"pattern", "^(a|aa|a?a)*(?:b|c)$"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), LIMIT_ERROR);
}

TEST(RegexLimits, SearchSettlesOrStopsAtTheLimit) {
  struct Case {
    const char* pattern;
    bool stops;
  };
  // The first needs a "y" the subject lacks, which the engine sees before backtracking.
  for (const auto& c : {Case{"(x+x+)+y", false}, Case{"^(x|xx|x?x)*(?:y|z)$", true}}) {
    auto regex = Regex::compile(c.pattern);
    ASSERT_TRUE(regex.ok());
    const std::string subject = std::string(60, 'x') + "!";
    RegexSearch search(*regex, subject);
    auto found = search.find_from(0);
    if (c.stops) {
      ASSERT_FALSE(found.ok()) << c.pattern;
      EXPECT_EQ(found.message(), LIMIT_ERROR);
    } else {
      ASSERT_TRUE(found.ok()) << c.pattern;
      EXPECT_FALSE(*found);
    }
  }
}

// Runs of 18 a's cost about 2^18 steps at each start position, under the step limit, but
// 127 KB of start positions add up to minutes: the one budget of the whole search stops it.
// (The final "Z" keeps the engine from seeing at once that no match is possible.)
TEST(RegexLimits, OneBudgetCoversEveryStartPosition) {
  std::string text;
  while (text.size() < 127'000) text += std::string(18, 'a') + "!";
  text += "Z";
  const uint64_t budget_ms = (REGEX_TIME_BASE_NS + REGEX_TIME_PER_BYTE_NS * text.size()) / 1'000'000;
  const std::string expected = "regular expression stopped: it exceeded the match limit of " +
                               std::to_string(budget_ms) + " ms of processor time for this text";
  for (const char* command : {"text.regex.find_all", "text.regex.match"}) {
    auto answer = route(command, {{"text", text}, {"pattern", "(a+)+Z"}});
    ASSERT_FALSE(answer.ok()) << command;
    EXPECT_EQ(answer.message(), expected) << command;
  }
}

// Searching in windows of start positions finds what one search over the whole text finds,
// also where a match or a multi-byte character straddles a window's end.
TEST(RegexLimits, WindowsOfStartPositionsFindEveryMatch) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += i % 97 == 0 ? "中文x" : "ab ";
  auto answer = route("text.regex.find_all", {{"text", text}, {"pattern", "文x|b a"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  size_t expected = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t wide = text.find("文x", at), narrow = text.find("b a", at);
    const size_t next = std::min(wide, narrow);
    if (next == std::string::npos) break;
    ++expected;
    at = next + (next == wide ? std::string("文x").size() : 3);
  }
  EXPECT_EQ(command_content(*answer).size(), expected);
  // \G holds only where the search was asked to start.
  auto anchored = route("text.regex.find_all", {{"text", "a" + std::string(5000, 'x') + "a"}, {"pattern", "\\Ga"}});
  ASSERT_TRUE(anchored.ok()) << anchored.message();
  EXPECT_EQ(command_content(*anchored), Json::array({"a"}));
}

TEST(RegexText, InvalidUtf8InTheTextIsReadAsReplacementCharacters) {
  Json params = {{"text", std::string("a\xff" "b")}, {"pattern", "."}};
  auto answer = route("text.regex.find_all", params);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(command_content(*answer), Json::array({"a", "\xEF\xBF\xBD", "b"}));
}

TEST(RegexText, InvalidUtf8InThePatternIsAPatternError) {
  auto answer = route("text.regex.match", {{"text", "a"}, {"pattern", std::string("\xC3(")}});
  ASSERT_FALSE(answer.ok());
  // Repaired to U+FFFD and "(", which then fails to compile.
  EXPECT_EQ(answer.message().rfind("pattern error: ", 0), 0u) << answer.message();
}

TEST(RegexText, GroupThatDidNotTakePartDiffersFromEmptyGroup) {
  auto regex = Regex::compile("(a)|(b*)");
  ASSERT_TRUE(regex.ok());
  RegexSearch search(*regex, "c");
  auto found = search.find_from(0);
  ASSERT_TRUE(found.ok() && *found);
  EXPECT_FALSE(search.group(1).has_value());
  ASSERT_TRUE(search.group(2).has_value());
  EXPECT_EQ(search.group(2)->start, search.group(2)->end);
  EXPECT_FALSE(search.group(3).has_value());
}

}  // namespace
