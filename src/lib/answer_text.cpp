#include "lib/answer_text.h"

#include <fmt/format.h>

#include <array>
#include <cstring>

namespace trevanquil {
namespace {

// Bytes a character takes in a JSON string: 1, 2 for the short escapes, 6 for \u00XX.
constexpr std::array<uint8_t, 256> ESCAPED_LENGTH = [] {
  std::array<uint8_t, 256> lengths{};
  for (auto& length : lengths) length = 1;
  for (int c = 0; c < 0x20; ++c) lengths[c] = 6;
  for (const int c : {'\b', '\t', '\n', '\f', '\r', '"', '\\'}) lengths[c] = 2;
  return lengths;
}();

char short_escape(unsigned char c) {
  switch (c) {
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\f': return 'f';
    case '\r': return 'r';
    default: return static_cast<char>(c);  // '"' and '\\'
  }
}

uint64_t decimal_length(unsigned char byte) { return byte >= 100 ? 3 : byte >= 10 ? 2 : 1; }

// A buffer of exactly `length` bytes with room for the record around it.
std::string answer_buffer(uint64_t length) {
  std::string answer;
  answer.reserve(length + ANSWER_RECORD_ROOM);
  answer.resize(length);
  return answer;
}

}  // namespace

Status check_answer_size(uint64_t bytes) {
  if (bytes <= ANSWER_TEXT_LIMIT) return {};
  return make_error(fmt::format("answer too large: {} bytes, more than the {} bytes an answer can hold", bytes,
                                ANSWER_TEXT_LIMIT));
}

uint64_t json_string_length(std::string_view text) {
  uint64_t length = 2;
  for (const unsigned char c : text) length += ESCAPED_LENGTH[c];
  return length;
}

char* write_json_string(char* out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  *out++ = '"';
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (ESCAPED_LENGTH[c] == 1) continue;
    if (i > run) std::memcpy(out, text.data() + run, i - run);
    out += i - run;
    run = i + 1;
    *out++ = '\\';
    if (ESCAPED_LENGTH[c] == 2) {
      *out++ = short_escape(c);
    } else {
      std::memcpy(out, "u00", 3);
      out[3] = HEX[c >> 4];
      out[4] = HEX[c & 15];
      out += 5;
    }
  }
  // An empty view may hold a null pointer, which memcpy must never be given.
  if (text.size() > run) std::memcpy(out, text.data() + run, text.size() - run);
  out += text.size() - run;
  *out++ = '"';
  return out;
}

Result<std::string> json_text(std::string_view text) {
  const uint64_t length = json_string_length(text);
  if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  std::string answer = answer_buffer(length);
  write_json_string(answer.data(), text);
  return answer;
}

Result<std::string> json_text_array(const std::vector<std::string_view>& texts) {
  uint64_t length = 2 + (texts.empty() ? 0 : texts.size() - 1);
  for (const auto text : texts) length += json_string_length(text);
  if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  std::string answer = answer_buffer(length);
  char* out = answer.data();
  *out++ = '[';
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) *out++ = ',';
    out = write_json_string(out, texts[i]);
  }
  *out = ']';
  return answer;
}

Result<std::string> json_text_array_of(const TextWalk& walk) {
  uint64_t length = 1;  // '[', then each text with the ',' or ']' after it
  size_t count = 0;
  auto measured = walk([&](std::string_view text) {
    length += json_string_length(text) + 1;
    ++count;
  });
  if (!measured) return std::move(measured).error();
  if (count == 0) ++length;
  if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  std::string answer = answer_buffer(length);
  char* out = answer.data();
  char* const end = out + length;
  *out++ = '[';
  size_t written = 0;
  auto wrote = walk([&](std::string_view text) {
    // A walk that visits more than it did the first time is cut at the measured size.
    if (written == count || static_cast<uint64_t>(end - out) < json_string_length(text) + 1) return;
    if (written++ > 0) *out++ = ',';
    out = write_json_string(out, text);
  });
  if (!wrote) return std::move(wrote).error();
  if (written != count) return make_error("the texts changed while the answer was written");
  *out = ']';
  return answer;
}

Result<std::string> json_byte_array(std::string_view bytes) {
  uint64_t length = 2 + (bytes.empty() ? 0 : bytes.size() - 1);
  for (const unsigned char byte : bytes) length += decimal_length(byte);
  if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  std::string answer = answer_buffer(length);
  char* out = answer.data();
  *out++ = '[';
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) *out++ = ',';
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 100) *out++ = static_cast<char>('0' + byte / 100);
    if (byte >= 10) *out++ = static_cast<char>('0' + byte / 10 % 10);
    *out++ = static_cast<char>('0' + byte % 10);
  }
  *out = ']';
  return answer;
}

}  // namespace trevanquil
