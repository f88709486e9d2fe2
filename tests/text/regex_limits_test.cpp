#include <gtest/gtest.h>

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
    EXPECT_TRUE(answer->content == false || answer->content == Json::array()) << answer->content.dump();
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

TEST(RegexText, InvalidUtf8InTheTextIsReadAsReplacementCharacters) {
  Json params = {{"text", std::string("a\xff" "b")}, {"pattern", "."}};
  auto answer = route("text.regex.find_all", params);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(answer->content, Json::array({"a", "\xEF\xBF\xBD", "b"}));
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
