/*
 * Checks the text.* commands through the command router: each case names a command, gives its
 * params as JSON text and states the expected content or error message. run_cases parses the
 * params and hands them to outcome, which calls route. outcome folds a failure into an "ERR: "
 * string and a success into its dumped content, so one string comparison covers both. The cases
 * cover text.replace, text.replace_words, the three text.regex commands, text.split and
 * text.datetime.split, including the exact error texts for missing or mistyped params.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/router.h"
#include "lib/json.h"

using namespace trevanquil;

namespace {

// One table row. The name is printed when its comparison fails, so a failing row can be found
// inside a long table.
struct Case {
  const char* name;
  const char* command;
  const char* params;    // JSON text
  const char* expected;  // JSON text of the content, or the error text after "ERR: "
};

// A failed answer returns at once, so the status, message and output_paths checks apply only to
// successes. A successful text command must report "ok" with an empty message and no output files.
// Its content is then dumped to JSON text, which lets run_cases compare it with a normalised
// expectation.
std::string outcome(const std::string& command, const Json& params) {
  auto answer = route(command, params);
  if (!answer.ok()) return "ERR: " + answer.message();
  EXPECT_EQ(answer->status, "ok");
  EXPECT_EQ(answer->message, "");
  EXPECT_TRUE(answer->output_paths.empty());
  return command_content(*answer).dump();
}

// EXPECT_EQ rather than ASSERT keeps the loop going, so every failing row in a table is reported,
// each with its name.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Read as the program reads params, so "-0" is what the program sees.
    const Json params = parse_json_text(c.params).value();
    const std::string expected = std::string(c.expected).rfind("ERR: ", 0) == 0
                                     ? std::string(c.expected)
                                     : Json::parse(c.expected).dump();
    EXPECT_EQ(outcome(c.command, params), expected) << c.name;
  }
}

// Keys are applied one after another in byte order, each to the text the previous key produced.
// With {"b":"c","a":"b"}, "a" runs first: "ab" becomes "bb", then "b" gives "cc". "A" sorts before
// "a", so "aA" becomes "aa" and then "xx". Matches do not overlap and inserted values are not
// rescanned: "aaa" with "aa"→"aab" gives "aaba". An empty key inserts its value at every code
// point boundary, both ends included. A single non-string value fails the whole command.
// Non-object params report the text error first.
TEST(TextReplace, KeysApplyInByteOrderOnTheCurrentText) {
  run_cases({
      {"a then b rewrites the inserted text", "text.replace", R"j({"text":"ab","map":{"b":"c","a":"b"}})j", R"j("cc")j"},
      {"empty key surrounds every character", "text.replace", R"j({"text":"ab","map":{"":"-"}})j", R"j("-a-b-")j"},
      {"empty key on empty text", "text.replace", R"j({"text":"","map":{"":"-"}})j", R"j("-")j"},
      {"empty key between code points", "text.replace", R"j({"text":"中é","map":{"":"|"}})j", R"j("|中|é|")j"},
      {"no overlap, value not rescanned", "text.replace", R"j({"text":"aaa","map":{"aa":"aab"}})j", R"j("aaba")j"},
      {"capital keys sort before small ones", "text.replace", R"j({"text":"aA","map":{"a":"x","A":"a"}})j",
       R"j("xx")j"},
      {"one bad value spoils the map", "text.replace", R"j({"text":"ab","map":{"a":"b","b":1}})j",
       "ERR: map value must be a string"},
      {"text missing", "text.replace", R"j({"map":{}})j", "ERR: text must be a string"},
      {"text not a string", "text.replace", R"j({"text":1,"map":{}})j", "ERR: text must be a string"},
      {"map missing", "text.replace", R"j({"text":"a"})j", "ERR: map must be a object"},
      {"map an array", "text.replace", R"j({"text":"a","map":[]})j", "ERR: map must be a object"},
      {"params not an object", "text.replace", R"j([1])j", "ERR: text must be a string"},
  });
}

// A key is replaced only where it has word boundaries on both sides. Word characters include
// underscore, digits, letters of any script and combining marks, but not full stops or the joiner
// characters. A boundary after a key ending in "." needs a word character next, so in "a. a.b a."
// only "a.b" becomes "Xb". An occurrence inside a word is skipped without blocking a later one, as
// in "aa a". Keys and values are literal, so "$1" is not a back reference. An empty key marks
// every boundary: "ab c" becomes "|ab| |c|".
TEST(TextReplaceWords, OnlyWholeWordsAreReplaced) {
  run_cases({
      {"underscore is a word char, full stop is not", "text.replace_words",
       R"j({"text":"cat catalog cat_x cat.","map":{"cat":"dog"}})j", R"j("dog catalog cat_x dog.")j"},
      {"key ending in a full stop needs a word char after it", "text.replace_words",
       R"j({"text":"a. a.b a.","map":{"a.":"X"}})j", R"j("a. Xb a.")j"},
      {"refused occurrence lets a later one match", "text.replace_words",
       R"j({"text":"aa a","map":{"a":"b"}})j", R"j("aa b")j"},
      {"special characters are literal", "text.replace_words", R"j({"text":"x (a+b) y","map":{"a+":"$1"}})j",
       R"j("x ($1b) y")j"},
      {"letters of other scripts are word chars", "text.replace_words",
       R"j({"text":"中文 中文字 文","map":{"中文":"zh"}})j", R"j("zh 中文字 文")j"},
      {"combining mark continues a word", "text.replace_words",
       R"j({"text":"cafe\u0301 cafe","map":{"cafe":"X"}})j", "\"cafe\u0301 X\""},
      {"joiners are not word chars", "text.replace_words",
       "{\"text\":\"a\u200Dcat cat\u200C b\u200Ccat\u200Db\",\"map\":{\"cat\":\"X\"}}",
       "\"a\u200DX X\u200C b\u200CX\u200Db\""},
      {"digits are word chars", "text.replace_words", R"j({"text":"1cat cat2 cat","map":{"cat":"d"}})j",
       R"j("1cat cat2 d")j"},
      {"maps apply in key order", "text.replace_words", R"j({"text":"a b","map":{"a":"b","b":"c"}})j",
       R"j("c c")j"},
      {"empty key marks the word boundaries", "text.replace_words", R"j({"text":"ab c","map":{"":"|"}})j",
       R"j("|ab| |c|")j"},
      {"bad value", "text.replace_words", R"j({"text":"a","map":{"a":null}})j", "ERR: map value must be a string"},
      {"map missing", "text.replace_words", R"j({"text":"a"})j", "ERR: map must be a object"},
  });
}

// On a match, each listed group number yields that group's text trimmed of white space, including
// non-ASCII white space. Numbers may repeat and come in any order. A group that did not take part,
// or one beyond the pattern's groups, is "out of range", while a group that matched empty text
// gives "". Only plain non-negative JSON integers are accepted: -1, 1.5, 0.0 and -0 are all
// rejected. The no-match error comes before any index check.
TEST(TextRegexExtract, GroupsByNumberTrimmedAndChecked) {
  run_cases({
      {"whole match trimmed", "text.regex.extract", R"j({"text":"x  ab \u3000 y","pattern":"\\s+ab\\s+","captures":[0]})j",
       R"j(["ab"])j"},
      {"groups repeat and reorder", "text.regex.extract", R"j({"text":"k=v","pattern":"(\\w)=(\\w)","captures":[2,1,1]})j",
       R"j(["v","k","k"])j"},
      {"unmatched optional group", "text.regex.extract", R"j({"text":"a","pattern":"(a)(b)?","captures":[1,2]})j",
       "ERR: capture index out of range"},
      {"empty group is not an unmatched one", "text.regex.extract", R"j({"text":"a","pattern":"(a)(b*)","captures":[2]})j",
       R"j([""])j"},
      {"group beyond the pattern", "text.regex.extract", R"j({"text":"a","pattern":"(a)","captures":[2]})j",
       "ERR: capture index out of range"},
      {"negative index", "text.regex.extract", R"j({"text":"a","pattern":"a","captures":[-1]})j",
       "ERR: capture index must be a number"},
      {"fractional index", "text.regex.extract", R"j({"text":"a","pattern":"a","captures":[1.5]})j",
       "ERR: capture index must be a number"},
      {"integral float index", "text.regex.extract", R"j({"text":"a","pattern":"a","captures":[0.0]})j",
       "ERR: capture index must be a number"},
      {"minus zero index", "text.regex.extract", R"j({"text":"a","pattern":"a","captures":[-0]})j",
       "ERR: capture index must be a number"},
      {"no match is reported before bad indexes", "text.regex.extract", R"j({"text":"a","pattern":"b","captures":[-1]})j",
       "ERR: pattern not match"},
      {"empty captures", "text.regex.extract", R"j({"text":"a","pattern":"a","captures":[]})j", "[]"},
      {"text missing", "text.regex.extract", R"j({"pattern":"a","captures":[]})j", "ERR: `text` is required"},
      {"text null", "text.regex.extract", R"j({"text":null,"pattern":"a","captures":[]})j",
       "ERR: `text` must be a string"},
      {"pattern missing", "text.regex.extract", R"j({"text":"a","captures":[]})j", "ERR: `pattern` is required"},
      {"pattern not text", "text.regex.extract", R"j({"text":"a","pattern":1,"captures":[]})j",
       "ERR: `pattern` must be a string"},
      {"captures missing", "text.regex.extract", R"j({"text":"a","pattern":"a"})j", "ERR: `captures` is required"},
      {"captures not array", "text.regex.extract", R"j({"text":"a","pattern":"a","captures":1})j",
       "ERR: `captures` must be a array"},
  });
}

// Matches are returned in order and untrimmed. An empty match right where the previous match ended
// is skipped. For "baaa" with a*, the empty match at 0 is kept and "aaa" covers 1–4, so the empty
// match at 4 is dropped, leaving ["",""aaa"]. Without a previous match, empty matches fall at each
// code point boundary, so "中b" gives three. \w, \d, \b and (?i) handle non-ASCII text, alternation
// takes the first alternative that matches, and $ matches only at the very end.
TEST(TextRegexFindAll, MatchesInOrderWithTheEmptyMatchRule) {
  run_cases({
      {"empty match at a previous end is skipped", "text.regex.find_all", R"j({"text":"baaa","pattern":"a*"})j",
       R"j(["","aaa"])j"},
      {"empty matches between characters", "text.regex.find_all", R"j({"text":"中b","pattern":"x*"})j",
       R"j(["","",""])j"},
      {"lazy empty match moves on one character", "text.regex.find_all", R"j({"text":"aa","pattern":"a*?"})j",
       R"j(["","",""])j"},
      {"\\w is Unicode-aware", "text.regex.find_all", R"j({"text":"中文 abc","pattern":"\\w+"})j",
       R"j(["中文","abc"])j"},
      {"\\d takes other decimal digits", "text.regex.find_all", R"j({"text":"a٣4","pattern":"\\d"})j",
       R"j(["٣","4"])j"},
      {"\\b is Unicode-aware", "text.regex.find_all", R"j({"text":"é x","pattern":"\\b\\w\\b"})j", R"j(["é","x"])j"},
      {"matches not trimmed", "text.regex.find_all", R"j({"text":" a  b","pattern":"\\s\\w"})j", R"j([" a"," b"])j"},
      {"leftmost-first alternation", "text.regex.find_all", R"j({"text":"abc","pattern":"a|ab"})j", R"j(["a"])j"},
      {"inline case-insensitive flag", "text.regex.find_all", R"j({"text":"ÄA","pattern":"(?i)ä"})j", R"j(["Ä"])j"},
      {"no match", "text.regex.find_all", R"j({"text":"abc","pattern":"x"})j", "[]"},
      {"dollar is end of text only", "text.regex.find_all", R"j({"text":"a\na","pattern":"a$"})j", R"j(["a"])j"},
      {"compile failure", "text.regex.find_all", R"j({"text":"a","pattern":"(a"})j",
       "ERR: pattern error: missing closing parenthesis at offset 2"},
      {"text missing", "text.regex.find_all", R"j({"pattern":"a"})j", "ERR: `text` is required"},
      {"pattern not text", "text.regex.find_all", R"j({"text":"a","pattern":[]})j", "ERR: `pattern` must be a string"},
  });
}

// Candidates from "patterns" are tried in order and the first match answers true. Later ones are
// not compiled, so an invalid pattern after a match is never reported, while an invalid one before
// any match is. An empty or non-array "patterns" falls back to "pattern". A non-string element
// acts as the empty pattern, which matches any text. An empty "pattern" on its own counts as
// missing. a$ fails on "a\n" because $ does not accept a final newline.
TEST(TextRegexMatch, AnyCandidateDecidesInOrder) {
  run_cases({
      {"\\w+ matches Chinese", "text.regex.match", R"j({"text":"中文","pattern":"^\\w+$"})j", "true"},
      {"a$ does not match before a final newline", "text.regex.match", R"j({"text":"a\n","pattern":"a$"})j", "false"},
      {"empty patterns falls back to pattern", "text.regex.match", R"j({"text":"a","patterns":[],"pattern":"a"})j",
       "true"},
      {"non-text element is the empty pattern", "text.regex.match", R"j({"text":"zzz","patterns":[1]})j", "true"},
      {"invalid first pattern fails", "text.regex.match", R"j({"text":"a","patterns":["(","a"]})j",
       "ERR: pattern error: missing closing parenthesis at offset 1"},
      {"matching first pattern stops before an invalid one", "text.regex.match",
       R"j({"text":"a","patterns":["a","("]})j", "true"},
      {"no candidate matches", "text.regex.match", R"j({"text":"a","patterns":["b","c"]})j", "false"},
      {"patterns not an array uses pattern", "text.regex.match", R"j({"text":"a","patterns":"b","pattern":"a"})j",
       "true"},
      {"empty pattern alone is missing", "text.regex.match", R"j({"text":"a","pattern":""})j",
       "ERR: Missing `patterns` or `pattern` parameter"},
      {"nothing given", "text.regex.match", R"j({"text":"a"})j", "ERR: Missing `patterns` or `pattern` parameter"},
      {"text missing", "text.regex.match", R"j({"pattern":"a"})j", "ERR: Missing `text` parameter"},
  });
}

// Empty pieces are kept, so n separators always give n+1 pieces: ",a," gives three. Separators do
// not overlap, so "aaa" split on "aa" is ["","a"]. An empty separator cuts at every code point
// boundary, both ends included: "中b" gives ["","中","b",""] and "" gives ["",""].
TEST(TextSplit, PiecesKeepEmptyOnes) {
  run_cases({
      {"separators at both ends", "text.split", R"j({"text":",a,","separator":","})j", R"j(["","a",""])j"},
      {"adjacent separators", "text.split", R"j({"text":"a,,b","separator":","})j", R"j(["a","","b"])j"},
      {"empty text", "text.split", R"j({"text":"","separator":","})j", R"j([""])j"},
      {"separator absent from text", "text.split", R"j({"text":"abc","separator":"::"})j", R"j(["abc"])j"},
      {"no overlap", "text.split", R"j({"text":"aaa","separator":"aa"})j", R"j(["","a"])j"},
      {"empty separator splits code points", "text.split", R"j({"text":"中b","separator":""})j",
       R"j(["","中","b",""])j"},
      {"empty separator on empty text", "text.split", R"j({"text":"","separator":""})j", R"j(["",""])j"},
      {"text missing", "text.split", R"j({"separator":","})j", "ERR: text must be a string"},
      {"separator not text", "text.split", R"j({"text":"a","separator":1})j", "ERR: separator must be a string"},
  });
}

// Builds the expected object. Its field keys are written inside braces, except "timezone", and
// every value is a string kept exactly as written. It is dumped here and run_cases parses and
// dumps it again, so key order and spacing do not matter.
std::string datetime_case(const char* year, const char* month, const char* day, const char* hour,
                          const char* minute, const char* second, const char* zone) {
  return Json{{"{year}", year},     {"{month}", month},   {"{day}", day}, {"{hour}", hour},
              {"{minute}", minute}, {"{second}", second}, {"timezone", zone}}
      .dump();
}

// Fields come back as written, unpadded ones included, with "00" for missing seconds. A trailing Z
// leaves the zone empty. A zone is recognised after white space (Unicode white space too) or after
// a fraction when it starts with "-". After a fraction, a "+08:00" zone is dropped. A "-05:00"
// stuck directly to whole seconds stays inside the seconds field. Each malformed shape has its own
// error: colons in the date, no time part or a lower-case t, and a time without a colon. A
// non-string datetime is reported as missing.
TEST(TextDatetimeSplit, FieldsAsWritten) {
  const std::string z = datetime_case("2024", "05", "06", "07", "08", "09", "");
  // The input omits seconds, so the command's default "00" is expected here.
  const std::string no_seconds = datetime_case("2024", "05", "06", "07", "08", "00", "");
  const std::string plus = datetime_case("2024", "05", "06", "07", "08", "09", "+08:00");
  const std::string minus = datetime_case("2024", "05", "06", "07", "08", "09", "-05:00");
  // Expected when the zone follows whole seconds with no separator: the seconds field keeps
  // "09-05" and the zone is empty.
  const std::string inside = datetime_case("2024", "05", "06", "07", "08", "09-05", "");
  const std::string short_form = datetime_case("2024", "5", "6", "7", "8", "00", "");
  run_cases({
      {"Z dropped", "text.datetime.split", R"j({"datetime":"2024-05-06T07:08:09Z"})j", z.c_str()},
      {"missing seconds", "text.datetime.split", R"j({"datetime":"2024-05-06 07:08"})j", no_seconds.c_str()},
      {"positive zone", "text.datetime.split", R"j({"datetime":"2024-05-06T07:08:09+08:00"})j", plus.c_str()},
      {"negative zone as third field", "text.datetime.split", R"j({"datetime":"2024-05-06 07:08:09 -05:00"})j",
       minus.c_str()},
      {"fraction before negative zone", "text.datetime.split", R"j({"datetime":"2024-05-06T07:08:09.250-05:00"})j",
       minus.c_str()},
      {"fraction before positive zone", "text.datetime.split",
       R"j({"datetime":"2024-05-06T07:08:09.250+08:00"})j", z.c_str()},
      {"zone stuck to the time", "text.datetime.split", R"j({"datetime":"2024-05-06T07:08:09-05:00"})j",
       inside.c_str()},
      {"unpadded", "text.datetime.split", R"j({"datetime":"2024-5-6 7:8"})j", short_form.c_str()},
      {"Unicode white space separates", "text.datetime.split", "{\"datetime\":\"2024-05-06\u30007:8\"}",
       datetime_case("2024", "05", "06", "7", "8", "00", "").c_str()},
      {"colons in the date", "text.datetime.split", R"j({"datetime":"2024:05:06 07:08:09"})j",
       "ERR: Invalid date format"},
      {"date alone", "text.datetime.split", R"j({"datetime":"2024-05-06"})j", "ERR: Invalid datetime format"},
      {"time without colon", "text.datetime.split", R"j({"datetime":"2024-05-06 0708"})j",
       "ERR: Invalid time format"},
      {"lower-case t is not a separator", "text.datetime.split", R"j({"datetime":"2024-05-06t07:08"})j",
       "ERR: Invalid datetime format"},
      {"missing", "text.datetime.split", R"j({})j", "ERR: Missing `datetime` parameter"},
      {"not text", "text.datetime.split", R"j({"datetime":5})j", "ERR: Missing `datetime` parameter"},
  });
}

}  // namespace
