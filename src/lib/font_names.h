#pragma once
// Reading the naming table of TrueType and OpenType fonts (and of the first face of a
// font collection) straight from the file's bytes. Every offset and length in the file
// is checked against the data before it is used, so any input is safe to hand in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

struct FontNameRecord {
  uint16_t platform_id = 0;
  uint16_t encoding_id = 0;
  uint16_t language_id = 0;
  uint16_t name_id = 0;
  std::string_view bytes;  // the raw string, inside the data handed in
};

// The naming-table records of face 0, in table order, leaving out records whose platform
// id is above 4 or whose string lies outside the table's string storage. A face without
// a naming table has none. Fails with a description when the data is not an sfnt font
// or collection, or its table directory does not fit in the data.
Result<std::vector<FontNameRecord>> read_font_name_records(std::string_view data);

// The record's text: UTF-16 big-endian for the Unicode platform (0) and for the Windows
// platform (3) with encoding 0 or 1, an odd last byte ignored. nullopt for every other
// platform or encoding and for strings that are not valid UTF-16.
std::optional<std::string> decode_font_name(const FontNameRecord& record);

}  // namespace trevanquil
