/*
 * Reads the naming-table records of an OpenType or TrueType font, or of the first face of a font
 * collection, and decodes UTF-16 names into UTF-8. face_offset finds the face's table directory,
 * find_name_table finds the "name" table's range in it, and read_font_name_records slices each
 * record's string out of the table's storage area. decode_font_name then turns one record's bytes
 * into text. Every read is preceded by a bounds check through fits, so malformed data gives an
 * error or a dropped record, never a read past the end.
 */
#include "lib/font_names.h"

#include <fmt/format.h>

namespace trevanquil {
namespace {

// Packs four characters into a big-endian 32-bit value, so tag("name") equals the bytes
// 'n','a','m','e' read through u32.
constexpr uint32_t tag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
         uint32_t(uint8_t(text[3]));
}

// Big-endian reads; the caller has checked the range.
uint16_t u16(std::string_view data, size_t at) {
  // Each byte goes through uint8_t first so a char above 0x7F does not sign-extend into the high
  // bits.
  return static_cast<uint16_t>(uint8_t(data[at]) << 8 | uint8_t(data[at + 1]));
}
uint32_t u32(std::string_view data, size_t at) { return uint32_t(u16(data, at)) << 16 | u16(data, at + 2); }

// The check is written as a subtraction so offset plus length cannot overflow: with size 100,
// offset 90 and length 20 it checks 20 <= 10 and fails.
bool fits(std::string_view data, uint64_t offset, uint64_t length) {
  return offset <= data.size() && length <= data.size() - offset;
}

// Table directory: 12-byte header with the table count at byte 4, then 16-byte records holding the
// tag at 0, offset at 8 and length at 12. Naming table: 6-byte header with the count at 2 and the
// storage offset at 4, then 12-byte records.
constexpr size_t TABLE_DIRECTORY_HEADER = 12;
constexpr size_t TABLE_RECORD_SIZE = 16;
constexpr size_t NAME_HEADER = 6;
constexpr size_t NAME_RECORD_SIZE = 12;
constexpr uint16_t HIGHEST_PLATFORM_ID = 4;

bool is_sfnt_version(uint32_t version) {
  return version == 0x00010000 || version == tag("OTTO") || version == tag("true") || version == tag("typ1");
}

// The offset of face 0's table directory.
Result<size_t> face_offset(std::string_view data) {
  if (!fits(data, 0, 4)) return make_error("file too short for a font header");
  const uint32_t version = u32(data, 0);
  // For a collection the face count sits at byte 8 and the first face's offset at byte 12; only
  // that first face is used, and it must itself start with an accepted version.
  if (version == tag("ttcf")) {
    if (!fits(data, 0, 16)) return make_error("font collection header is truncated");
    if (u32(data, 8) == 0) return make_error("font collection holds no faces");
    const uint32_t offset = u32(data, 12);
    if (!fits(data, offset, 4) || !is_sfnt_version(u32(data, offset))) {
      return make_error("font collection's first face is not a font");
    }
    return size_t{offset};
  }
  // {:#010x} prints the tag as 0x followed by eight hex digits.
  if (!is_sfnt_version(version)) return make_error(fmt::format("unknown font format (tag {:#010x})", version));
  return size_t{0};
}

struct TableRange {
  uint32_t offset = 0;
  uint32_t length = 0;
};

Result<std::optional<TableRange>> find_name_table(std::string_view data, size_t face) {
  if (!fits(data, face, TABLE_DIRECTORY_HEADER)) return make_error("table directory is truncated");
  const uint16_t table_count = u16(data, face + 4);
  const size_t records = face + TABLE_DIRECTORY_HEADER;
  // The product is computed in 64 bits, so a large table count cannot wrap past the bounds check.
  if (!fits(data, records, uint64_t{table_count} * TABLE_RECORD_SIZE)) {
    return make_error(fmt::format("table directory of {} tables runs past the end of the file", table_count));
  }
  for (size_t i = 0; i < table_count; ++i) {
    const size_t record = records + i * TABLE_RECORD_SIZE;
    // The first record tagged "name" is used, and any later one is ignored.
    if (u32(data, record) != tag("name")) continue;
    const TableRange range{u32(data, record + 8), u32(data, record + 12)};
    if (!fits(data, range.offset, range.length)) return make_error("naming table runs past the end of the file");
    return std::optional<TableRange>(range);
  }
  // A font without a naming table is not an error; the empty optional leads to an empty record
  // list.
  return std::optional<TableRange>();
}

}  // namespace

Result<std::vector<FontNameRecord>> read_font_name_records(std::string_view data) {
  auto face = face_offset(data);
  if (!face.ok()) return std::move(face).error();
  auto range = find_name_table(data, *face);
  if (!range.ok()) return std::move(range).error();
  std::vector<FontNameRecord> records;
  if (!*range) return records;
  // The substr stays within the data because find_name_table already checked the range with fits.
  const std::string_view table = data.substr((*range)->offset, (*range)->length);
  if (table.size() < NAME_HEADER) return make_error("naming table is truncated");
  const uint16_t count = u16(table, 2);
  const uint16_t storage_offset = u16(table, 4);
  if (!fits(table, NAME_HEADER, uint64_t{count} * NAME_RECORD_SIZE)) {
    return make_error(fmt::format("naming table of {} records is truncated", count));
  }
  // A storage offset past the table's end leaves an empty storage area, so every record with a
  // nonzero length fails the fits check below and is dropped.
  const std::string_view storage = storage_offset <= table.size() ? table.substr(storage_offset) : std::string_view();
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = NAME_HEADER + i * NAME_RECORD_SIZE;
    FontNameRecord record;
    record.platform_id = u16(table, at);
    record.encoding_id = u16(table, at + 2);
    record.language_id = u16(table, at + 4);
    record.name_id = u16(table, at + 6);
    const uint16_t length = u16(table, at + 8);
    const uint16_t offset = u16(table, at + 10);
    // A record whose platform id is above 4, or whose string falls outside storage, is skipped
    // without an error.
    if (record.platform_id > HIGHEST_PLATFORM_ID || !fits(storage, offset, length)) continue;
    record.bytes = storage.substr(offset, length);
    records.push_back(record);
  }
  return records;
}

std::optional<std::string> decode_font_name(const FontNameRecord& record) {
  // Only platform 0, or platform 3 with encoding 0 or 1, is decoded as UTF-16 big-endian; every
  // other record answers nullopt.
  const bool utf16 = record.platform_id == 0 || (record.platform_id == 3 && record.encoding_id <= 1);
  if (!utf16) return std::nullopt;
  const std::string_view bytes = record.bytes;
  // An odd trailing byte does not make a whole unit and is ignored.
  const size_t units = bytes.size() / 2;
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < units; ++i) {
    uint32_t code = u16(bytes, 2 * i);
    // A low surrogate without a high surrogate before it makes the whole name undecodable.
    if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 1 >= units) return std::nullopt;
      const uint32_t low = u16(bytes, 2 * (i + 1));
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // A pair becomes one code point: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    }
    // Standard UTF-8 encoding, one byte below 0x80, two below 0x800, three below 0x10000 and four
    // above.
    if (code < 0x80) {
      text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      text.push_back(static_cast<char>(0xC0 | code >> 6));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | code >> 12));
      text.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | code >> 18));
      text.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return text;
}

}  // namespace trevanquil
