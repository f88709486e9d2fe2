/*
 * Checks the name-record reader and decoder against fonts built in memory by the builder helpers.
 * decode_all reads every record from a font and pairs its four identifiers with the decoded text.
 * Each test compares that list, or the reader's error message, with a fixed expectation. The cases
 * cover platform and encoding choices, records that point outside the string storage, collections,
 * fonts without a naming table and damaged headers.
 */
#include <gtest/gtest.h>

#include "font_builder.h"
#include "lib/font_names.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

struct Decoded {
  uint16_t platform_id, encoding_id, language_id, name_id;
  std::optional<std::string> text;
  bool operator==(const Decoded&) const = default;
};

// EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions
// that return void. On failure an empty list is returned, so the caller's comparison fails as
// well.
std::vector<Decoded> decode_all(const std::string& font) {
  auto records = read_font_name_records(font);
  EXPECT_TRUE(records.ok()) << records.message();
  std::vector<Decoded> out;
  if (!records.ok()) return out;
  for (const auto& r : *records) {
    out.push_back({r.platform_id, r.encoding_id, r.language_id, r.name_id, decode_font_name(r)});
  }
  return out;
}

TEST(FontNames, RecordsAreReadAndDecodedByPlatformAndEncoding) {
  const std::string font = sfnt_font({
      {0, 3, 0, 1, utf16be(u"Unicode")},
      {1, 0, 0, 1, "Mac Roman"},
      {3, 0, 1033, 1, utf16be(u"Symbol")},
      {3, 1, 2052, 1, utf16be(u"中文")},
      {3, 10, 1033, 4, utf16be(u"Full repertoire")},
      {4, 0, 0, 1, "custom"},
      {5, 1, 1033, 4, utf16be(u"platform five")},
      {3, 1, 1033, 4, utf16be(u"odd") + "\x41"},
      {3, 1, 1033, 4, utf16be(u"\xD83D\xDE00")},
      {3, 1, 1033, 1, utf16be(u"a\xD800")},
      {3, 1, 1033, 1, utf16be(u"\xDC00")},
  });
  // Eleven records go in and ten come out. The platform 5 record is not listed at all, while
  // unsupported pairs such as Mac Roman, (3,10) and platform 4 stay in with no text. An odd
  // trailing byte is dropped, giving "odd". A surrogate pair becomes one four-byte UTF-8 sequence.
  // A lone high or low surrogate makes the whole text nullopt.
  const std::vector<Decoded> expected = {
      {0, 3, 0, 1, "Unicode"},
      {1, 0, 0, 1, std::nullopt},
      {3, 0, 1033, 1, "Symbol"},
      {3, 1, 2052, 1, "中文"},
      {3, 10, 1033, 4, std::nullopt},
      {4, 0, 0, 1, std::nullopt},
      {3, 1, 1033, 4, "odd"},
      {3, 1, 1033, 4, "\xF0\x9F\x98\x80"},
      {3, 1, 1033, 1, std::nullopt},
      {3, 1, 1033, 1, std::nullopt},
  };
  EXPECT_EQ(decode_all(font), expected);
}

TEST(FontNames, RecordsOutsideTheStorageAreLeftOut) {
  NameSpec past_end{3, 1, 1033, 4, "", 0, 200};
  NameSpec inside{3, 1, 1033, 1, utf16be(u"ok")};
  NameSpec offset_past{3, 1, 1033, 2, "", 60000, 0};
  NameSpec empty_at_end{3, 1, 1033, 3, "", 4, 0};
  const std::string font = sfnt_font({past_end, inside, offset_past, empty_at_end});
  // Two records are kept: the one with real text, and the zero-length one that ends exactly where
  // the four bytes of "ok" end. The two that reach past the storage are dropped rather than
  // failing the read.
  const std::vector<Decoded> expected = {{3, 1, 1033, 1, "ok"}, {3, 1, 1033, 3, ""}};
  EXPECT_EQ(decode_all(font), expected);
}

TEST(FontNames, CollectionsAnswerTheirFirstFace) {
  const std::string font = font_collection({named_font("First"), named_font("Second")});
  auto records = read_font_name_records(font);
  ASSERT_TRUE(records.ok()) << records.message();
  // Two records, with the second one reading "First", show that only the first face was read.
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ(decode_font_name((*records)[1]), "First");
}

TEST(FontNames, FontWithoutNamingTableHasNoRecords) {
  for (const uint32_t version : {0x00010000u, 0x4F54544Fu /* OTTO */, 0x74727565u /* true */}) {
    // A font with any of the three version tags and no naming table is not an error; it just
    // yields no records.
    auto records = read_font_name_records(sfnt_font({}, false, version));
    ASSERT_TRUE(records.ok()) << records.message();
    EXPECT_TRUE(records->empty());
  }
}

TEST(FontNames, HostileDataFailsWithADescription) {
  std::string good = named_font("Name");
  // The offsets follow the sfnt layout. A 12-byte header holds the table count in bytes 4 and 5,
  // then comes one 16-byte table record whose length is bytes 24 to 27. So the naming table starts
  // at 28, and its record count is bytes 30 and 31.
  std::string count_too_big = good;
  count_too_big[5] = 9;  // nine tables announced, one present
  std::string table_past_end = good;
  table_past_end[26] = 0x7F;  // name table length far beyond the file
  std::string records_past_end = good;
  records_past_end[28 + 3] = 40;  // forty name records announced
  // In the collection header the first face's offset is bytes 12 to 15, so changing byte 15 moves
  // it to a place that does not hold a font.
  std::string collection_past_end = font_collection({good});
  collection_past_end[15] = 0x70;
  // The 30-byte cut keeps the whole directory but not the naming table, so it gives the same
  // message as the oversized length. An unknown tag is reported as its first four bytes in hex.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "file too short for a font header"},
      {"hello, world", "unknown font format (tag 0x68656c6c)"},
      {good.substr(0, 10), "table directory is truncated"},
      {count_too_big, "table directory of 9 tables runs past the end of the file"},
      {table_past_end, "naming table runs past the end of the file"},
      {records_past_end, "naming table of 40 records is truncated"},
      {good.substr(0, 30), "naming table runs past the end of the file"},
      {std::string("ttcf\0\1\0\0", 8), "font collection header is truncated"},
      {std::string("ttcf\0\1\0\0\0\0\0\0\0\0\0\0", 16), "font collection holds no faces"},
      {collection_past_end, "font collection's first face is not a font"},
  };
  for (const auto& [data, message] : cases) {
    auto records = read_font_name_records(data);
    ASSERT_FALSE(records.ok()) << message;
    EXPECT_EQ(records.message(), message);
  }
}

}  // namespace
