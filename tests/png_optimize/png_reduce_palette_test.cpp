// reduce_palette on images built in memory, where each chunk's bytes can be checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/png_optimize/png_reduce.h"

namespace trevanquil::png {
namespace {

std::string u16(uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xff)}; }

// An 8-bit palette image of one row whose entry i has the colour (reds[i], 0, 0).
Image palette_row(const std::vector<uint8_t>& row, const std::vector<uint8_t>& reds) {
  Image image;
  image.header = Header{static_cast<uint32_t>(row.size()), 1, 8, PALETTE, false};
  image.pixels = row;
  std::string plte;
  for (uint8_t red : reds) plte += std::string{static_cast<char>(red), 0, 0};
  image.colour.plte = plte;
  return image;
}

// Entries of the same colour become one, and so do their hIST counts: the merged entry
// counts what both counted, up to the chunk's 16-bit limit; unused entries' counts go.
TEST(ReducePalette, HistogramCountsOfMergedEntriesAreAdded) {
  const struct {
    const char* name;
    std::vector<uint16_t> counts;  // for entries 0..7; entry 7 repeats entry 3's colour
    std::vector<uint16_t> merged;  // for the kept entries 0, 2, 3 (with 7), 4
  } cases[] = {
      {"small counts", {10, 5, 30, 20, 40, 6, 7, 50}, {10, 30, 70, 40}},
      {"sum over the limit", {1, 2, 3, 60000, 4, 5, 6, 60000}, {1, 3, 65535, 4}},
      {"only the repeat counted", {0, 0, 0, 0, 0, 0, 0, 9}, {0, 0, 9, 0}},
  };
  for (const auto& c : cases) {
    Image image = palette_row({0, 3, 7, 2, 4, 7}, {0, 10, 20, 30, 40, 50, 60, 30});
    std::string hist;
    for (uint16_t count : c.counts) hist += u16(count);
    image.colour.hist = hist;

    const auto reduced = reduce_palette(image);
    ASSERT_TRUE(reduced) << c.name;
    EXPECT_EQ(*reduced->colour.plte, std::string({0, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0})) << c.name;
    std::string expected;
    for (uint16_t count : c.merged) expected += u16(count);
    ASSERT_TRUE(reduced->colour.hist) << c.name;
    EXPECT_EQ(*reduced->colour.hist, expected) << c.name;
  }
}

}  // namespace
}  // namespace trevanquil::png
