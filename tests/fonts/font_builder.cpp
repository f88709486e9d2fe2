/*
 * Builds sfnt font bytes in memory for the font tests, writing every integer big-endian through
 * put16 and put32. name_table lays out a naming-table header, one record per NameSpec and then the
 * joined string storage. sfnt_font wraps that table as a font's single table. font_collection
 * places whole fonts behind a collection header and rewrites each face's table offset.
 */
#include "font_builder.h"

namespace trevanquil::test {
namespace {

// Writes the low 16 bits, high byte first, and drops any higher bits.
void put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

// Writes the high half and then the low half, so 0x00010000 becomes the bytes 00 01 00 00.
void put32(std::string& out, uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

}  // namespace

std::string utf16be(const std::u16string& text) {
  std::string out;
  // Each code unit is written as given, so a lone surrogate passes through unchecked.
  for (const char16_t unit : text) put16(out, unit);
  return out;
}

std::string name_table(const std::vector<NameSpec>& names) {
  std::string storage;
  std::string records;
  for (const auto& name : names) {
    put16(records, name.platform_id);
    put16(records, name.encoding_id);
    put16(records, name.language_id);
    put16(records, name.name_id);
    // A negative length or offset means the real size or the storage position is used. Other
    // values are written verbatim even if they point past the storage, and values above 0xFFFF are
    // cut to 16 bits.
    put16(records, name.length >= 0 ? static_cast<uint32_t>(name.length) : name.bytes.size());
    put16(records, name.offset >= 0 ? static_cast<uint32_t>(name.offset) : storage.size());
    storage += name.bytes;
  }
  std::string table;
  put16(table, 0);
  put16(table, static_cast<uint32_t>(names.size()));
  // The storage starts after the 6-byte header and 12 bytes per record, so two records give 6 + 24
  // = 30.
  put16(table, static_cast<uint32_t>(6 + records.size()));
  return table + records + storage;
}

std::string sfnt_font(const std::vector<NameSpec>& names, bool with_name, uint32_t version) {
  const std::string name = name_table(names);
  std::string font;
  put32(font, version);
  put16(font, with_name ? 1 : 0);
  put16(font, 16);
  put16(font, 0);
  put16(font, 0);
  if (with_name) {
    // The single directory record holds the tag, a checksum of 0 and an offset of 28. That offset
    // is the 12-byte header plus this 16-byte record, so the table follows right after it.
    font += "name";
    put32(font, 0);
    put32(font, 12 + 16);
    put32(font, static_cast<uint32_t>(name.size()));
    font += name;
  }
  return font;
}

std::string font_collection(const std::vector<std::string>& faces) {
  std::string header = "ttcf";
  put32(header, 0x00010000);
  put32(header, static_cast<uint32_t>(faces.size()));
  // The first face starts after the 12-byte header and 4 bytes per face, so two faces begin at 20.
  uint32_t offset = static_cast<uint32_t>(12 + 4 * faces.size());
  std::string body;
  for (const auto& face : faces) {
    put32(header, offset);
    // Table offsets inside a collection count from the file's start.
    std::string moved = face;
    // A face holding a table record has bytes 20–23 (that record's offset) set to 28 plus the
    // face's start. A 12-byte face with no table is copied unchanged.
    if (moved.size() >= 28) {
      const uint32_t table_offset = 12 + 16 + offset;
      moved[20] = static_cast<char>(table_offset >> 24);
      moved[21] = static_cast<char>(table_offset >> 16 & 0xFF);
      moved[22] = static_cast<char>(table_offset >> 8 & 0xFF);
      moved[23] = static_cast<char>(table_offset & 0xFF);
    }
    body += moved;
    offset += static_cast<uint32_t>(face.size());
  }
  return header + body;
}

std::string named_font(const std::string& full_name, const std::string& family_name) {
  // Widening each char to one unit is right only for ASCII text.
  const auto wide = [](const std::string& text) { return utf16be(std::u16string(text.begin(), text.end())); };
  return sfnt_font({{3, 1, 1033, 1, wide(family_name)}, {3, 1, 1033, 4, wide(full_name)}});
}

}  // namespace trevanquil::test
