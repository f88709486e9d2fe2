/*
 * Checks the JSON helpers. parse_json_text reads exactly one value and refuses trailing values, a
 * byte order mark, invalid UTF-8 and nesting past a limit, while keeping -0 as a float. The file
 * also pins the pretty writer's layout, the debug form that names each value kind, and the UTF-8
 * repair that replaces each maximal bad sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lib/json.h"
#include "lib/utf8.h"

using namespace trevanquil;

TEST(JsonText, ParsesOneValueAndRefusesWhatFollows) {
  // Whitespace around the single value is allowed.
  EXPECT_EQ(*parse_json_text(" [1, 2] \n"), Json::array({1, 2}));
  EXPECT_FALSE(parse_json_text("{} {}").ok());
  EXPECT_FALSE(parse_json_text("").ok());
  EXPECT_FALSE(parse_json_text("{").ok());
}

TEST(JsonText, ErrorsNameTheFaultWithoutTheLibraryPrefix) {
  auto answer = parse_json_text("{\"a\":");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message().find("[json.exception"), std::string::npos);
  // The message keeps the position but drops the library's bracketed prefix.
  EXPECT_NE(answer.message().find("line 1"), std::string::npos) << answer.message();
}

TEST(JsonText, RefusesAByteOrderMark) {
  EXPECT_FALSE(parse_json_text("\xEF\xBB\xBF{}").ok());
}

TEST(JsonText, RefusesNestingBeyondTheLimitButNotBracketsInStrings) {
  const std::string deep_ok = std::string(128, '[') + std::string(128, ']');
  // 128 levels of nesting are within the limit.
  EXPECT_TRUE(parse_json_text(deep_ok).ok());
  const std::string too_deep = std::string(100000, '[') + std::string(100000, ']');
  auto answer = parse_json_text(too_deep);
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.message().find("recursion limit"), std::string::npos);
  const std::string brackets_in_string = "\"" + std::string(1000, '[') + "\"";
  // Brackets inside a string are not nesting, so 1000 of them parse.
  EXPECT_TRUE(parse_json_text(brackets_in_string).ok());
}

TEST(JsonText, MinusZeroIsNoInteger) {
  const struct {
    std::string text;
    bool is_float;
  } cases[] = {
      {"-0", true},  {"[1, -0]", true}, {"{\"a\":{\"b\":-0}}", true}, {"-0.0", true},
      {"0", false},  {"-1", false},     {"\"-0\"", false},
  };
  for (const auto& c : cases) {
    auto parsed = parse_json_text(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    const Json* number = &*parsed;
    while (number->is_structured()) number = &number->back();
    EXPECT_EQ(number->is_number_float(), c.is_float) << c.text;
    if (c.is_float) {
      // -0 must keep its sign, which an integer could not hold. The quoted "-0" is just a string.
      EXPECT_TRUE(std::signbit(number->get<double>())) << c.text;
      EXPECT_FALSE(number->is_number_integer()) << c.text;
    }
  }
}

TEST(JsonText, RefusesInvalidUtf8InStrings) {
  EXPECT_FALSE(parse_json_text("\"a\xff\"").ok());
}

TEST(JsonText, PrettyFormHasTwoSpacesAndNoFinalNewline) {
  const Json value = Json{{"b", Json::array({1, Json::object()})}, {"a", "é"}, {"c", Json::array()}};
  // Keys come out sorted, and empty containers stay on one line.
  EXPECT_EQ(to_pretty_text(value), "{\n  \"a\": \"é\",\n  \"b\": [\n    1,\n    {}\n  ],\n  \"c\": []\n}");
  EXPECT_EQ(to_pretty_text(Json::object()), "{}");
}

TEST(JsonDebugForm, NamesEachKind) {
  const Json value = Json::parse(R"({"msg":"x \"q\"","n":[null,true,12,1.5],"o":{}})");
  EXPECT_EQ(debug_form(value),
            R"(Object {"msg": String("x \"q\""), "n": Array [Null, Bool(true), Number(12), Number(1.5)], "o": Object {}})");
  EXPECT_EQ(debug_form(Json::parse(R"({"msg":"x"})")), R"(Object {"msg": String("x")})");
}

TEST(Utf8, ReplacesEachMaximalBadSequence) {
  struct Case {
    std::string in, out;
  };
  const std::string R = "\xEF\xBF\xBD";
  // The cut-short "a\xe2\x82" gets a single replacement for its two trailing bytes. "\xed\xa0\x80"
  // and "\xc0\xaf" get one replacement per byte.
  for (const auto& c : {Case{"abc", "abc"}, Case{"\xff", R}, Case{"a\xe2\x82", "a" + R},
                        Case{"\xe2\x82\xac", "\xe2\x82\xac"}, Case{"\xed\xa0\x80", R + R + R},
                        Case{"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"}, Case{"\xc0\xaf", R + R}}) {
    EXPECT_EQ(to_valid_utf8(c.in), c.out);
    // is_valid_utf8 agrees with the repair: a text is valid exactly when repairing leaves it
    // unchanged.
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}
