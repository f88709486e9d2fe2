#pragma once
// Builds small sfnt fonts in memory: a table directory with a naming table and,
// optionally, other tables, so tests can state exactly what the naming table holds.

#include <cstdint>
#include <string>
#include <vector>

namespace trevanquil::test {

struct NameSpec {
  uint16_t platform_id;
  uint16_t encoding_id;
  uint16_t language_id;
  uint16_t name_id;
  std::string bytes;  // raw string bytes
  // Overrides for hostile records; by default the string is placed in storage.
  int32_t offset = -1;
  int32_t length = -1;
};

// UTF-16 big-endian bytes of an ASCII or BMP text given as UTF-16 code units.
std::string utf16be(const std::u16string& text);

// The naming table alone.
std::string name_table(const std::vector<NameSpec>& names);

// A whole font whose only table is `name` (or none when `with_name` is false).
std::string sfnt_font(const std::vector<NameSpec>& names, bool with_name = true, uint32_t version = 0x00010000);

// A collection of the given faces.
std::string font_collection(const std::vector<std::string>& faces);

// A font whose full name (1033/4) and family name (1033/1) are the given ASCII texts.
std::string named_font(const std::string& full_name, const std::string& family_name = "Family");

}  // namespace trevanquil::test
