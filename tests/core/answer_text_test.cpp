/*
 * Checks that the answer-text writers produce exactly the bytes the general JSON writer produces.
 * This covers single texts, arrays of texts, arrays built from a walk and byte arrays, and it also
 * checks that a command result written from prebuilt content text matches one written from a
 * value. Each check compares against to_compact_text of an equivalent Json, so the JSON writer is
 * the reference. The size check is tried at its limit and one byte past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_result.h"
#include "lib/answer_text.h"
#include "lib/json.h"

using namespace trevanquil;

namespace {

// Texts whose escapes differ: quotes, backslash, every control character, DEL and
// multi-byte characters.
std::vector<std::string> tricky_texts() {
  std::vector<std::string> texts = {"", "plain", "say \"hi\"", "back\\slash", "\x7f", "中文 naïve", "\xF0\x9F\x98\x80"};
  std::string controls;
  // Builds one string that holds all 32 control characters from 0x00 to 0x1F, each of which JSON
  // must escape.
  for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
  texts.push_back(controls);
  return texts;
}

TEST(AnswerText, TextsAreWrittenExactlyAsTheJsonWriterWritesThem) {
  const auto texts = tricky_texts();
  std::vector<std::string_view> views(texts.begin(), texts.end());
  auto written = json_text_array(views);
  ASSERT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(*written, to_compact_text(Json(texts)));
  for (const auto& text : texts) {
    auto one = json_text(text);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(*one, to_compact_text(Json(text)));
    // json_string_length must predict the written length exactly. For say "hi" it is 12: two
    // enclosing quotes, six plain characters and two two-byte escapes.
    EXPECT_EQ(json_string_length(text), one->size());
  }
  // An empty list of texts is written as [] rather than failing.
  EXPECT_EQ(*json_text_array({}), "[]");
}

TEST(AnswerText, AWalkIsMeasuredThenWritten) {
  const auto texts = tricky_texts();
  auto walk_all = [&](const std::function<void(std::string_view)>& visit) -> Status {
    for (const auto& text : texts) visit(text);
    return {};
  };
  EXPECT_EQ(*json_text_array_of(walk_all), to_compact_text(Json(texts)));
  // A walk that visits nothing also gives [].
  EXPECT_EQ(*json_text_array_of([](const auto&) -> Status { return {}; }), "[]");
  // The walk's failure is the answer's; a walk that differs the second time is refused.
  auto failing = json_text_array_of([](const auto&) -> Status { return make_error("limit hit"); });
  ASSERT_FALSE(failing.ok());
  EXPECT_EQ(failing.message(), "limit hit");
  int calls = 0;
  // The walk is run once to measure and once to write. Visiting "gone" only on the first run makes
  // the two passes differ, and that difference must be refused.
  auto shrinking = json_text_array_of([&](const std::function<void(std::string_view)>& visit) -> Status {
    if (++calls == 1) visit("gone");
    return {};
  });
  ASSERT_FALSE(shrinking.ok());
  EXPECT_EQ(shrinking.message(), "the texts changed while the answer was written");
}

TEST(AnswerText, EveryByteValueIsWrittenAsItsNumber) {
  std::string bytes;
  std::vector<int> numbers;
  for (int b = 0; b < 256; ++b) {
    bytes += static_cast<char>(b);
    numbers.push_back(b);
  }
  EXPECT_EQ(*json_byte_array(bytes), to_compact_text(Json(numbers)));
  EXPECT_EQ(*json_byte_array(""), "[]");
}

TEST(AnswerText, AnswerBeyondTheLimitIsRefused) {
  // The limit itself passes. One byte more is refused, and the message names both the size and the
  // limit.
  EXPECT_TRUE(check_answer_size(ANSWER_TEXT_LIMIT).ok());
  auto refused = check_answer_size(ANSWER_TEXT_LIMIT + 1);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), "answer too large: 2147483648 bytes, more than the 2147483647 bytes an answer can hold");
}

TEST(AnswerText, WrittenContentMakesTheSameRecordAsAValue) {
  CommandResult as_value = ok_result(Json::array({"a\n", 1}));
  as_value.message = "note";
  add_output_path(as_value, "/tmp/x");
  CommandResult as_text = as_value;
  // Clearing content and supplying the same array as content_text must give the same record, both
  // as text and as Json, so content_text is written where content would be.
  as_text.content = nullptr;
  as_text.content_text = R"(["a\n",1])";
  const std::string expected = R"({"content":["a\n",1],"message":"note","output_paths":["/tmp/x"],"status":"ok"})";
  EXPECT_EQ(*command_result_to_text(as_value), expected);
  EXPECT_EQ(*command_result_to_text(as_text), expected);
  EXPECT_EQ(command_result_to_json(as_text), command_result_to_json(as_value));
}

}  // namespace
