#pragma once
// Large answers written straight into one buffer as compact JSON text, without a tree of
// JSON values in between. Every writer measures the exact size first and refuses an
// answer that cannot be delivered before it allocates anything.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// Room left after every written answer so that the record around it (see
// command_result_to_text) is added without moving it to new memory.
inline constexpr size_t ANSWER_RECORD_ROOM = 256;

// The largest answer text the interface can take: the page's script engine holds no
// string longer than 2^31 - 1 units.
inline constexpr uint64_t ANSWER_TEXT_LIMIT = (uint64_t{1} << 31) - 1;

// Fails with "answer too large: ..." when `bytes` exceeds the limit.
Status check_answer_size(uint64_t bytes);

// Length of the JSON string `text` writes to, quotes included; `text` must be valid UTF-8.
uint64_t json_string_length(std::string_view text);

// Writes the JSON string at `out` (json_string_length bytes) and answers the end.
char* write_json_string(char* out, std::string_view text);

// "text" as a JSON string; `text` must be valid UTF-8.
Result<std::string> json_text(std::string_view text);

// ["a","b",..] of texts that are valid UTF-8; same escapes as to_compact_text.
Result<std::string> json_text_array(const std::vector<std::string_view>& texts);

// The same for texts that come from a walk too long to keep in a list: `walk` is called
// twice with a visitor and must visit the same texts both times, once to measure the
// answer and once to write it; its failure is the answer's.
using TextWalk = std::function<Status(const std::function<void(std::string_view)>& visit)>;
Result<std::string> json_text_array_of(const TextWalk& walk);

// [0,255,..]: every byte as a number.
Result<std::string> json_byte_array(std::string_view bytes);

}  // namespace trevanquil
