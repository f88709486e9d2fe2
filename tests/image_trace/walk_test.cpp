#include "image/trace/walk.h"

#include <gtest/gtest.h>

#include <string>

namespace trevanquil::trace {
namespace {

// A mask from rows of text: '#' inside.
ShapeMask mask_from(const std::vector<std::string>& rows) {
  ShapeMask mask = empty_mask(PixelBox{0, 0, uint32_t(rows[0].size()), uint32_t(rows.size())});
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] == '#') mask.set(int32_t(x), int32_t(y));
  return mask;
}

// Twice the signed area; positive for clockwise on screen (y downwards).
int64_t signed_area2(const Outline& o) {
  int64_t sum = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const Point& a = o[i];
    const Point& b = o[(i + 1) % o.size()];
    sum += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
  }
  return sum;
}

TEST(WalkTest, SinglePixelIsAClockwiseSquare) {
  std::vector<Outline> outlines = walk_outlines(mask_from({"#"}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0], (Outline{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST(WalkTest, OnlyCornersAreKept) {
  std::vector<Outline> outlines = walk_outlines(mask_from({
      "###.",
      "####",
  }));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0], (Outline{{0, 0}, {3, 0}, {3, 1}, {4, 1}, {4, 2}, {0, 2}}));
}

TEST(WalkTest, HolesRunTheOtherWayAndSmallOnesAreFilled) {
  std::vector<std::string> rows = {
      "##########",
      "#....#...#",
      "#....#...#",
      "#....#...#",
      "#....#...#",
      "##########",
  };
  // Left hole: 4 x 4 = 16 pixels, kept; right hole: 3 x 4 = 12 pixels, filled.
  std::vector<Outline> outlines = walk_outlines(mask_from(rows));
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_GT(signed_area2(outlines[0]), 0);
  EXPECT_EQ(signed_area2(outlines[0]), 2 * 60);
  EXPECT_EQ(signed_area2(outlines[1]), -2 * 16);
}

TEST(WalkTest, DiagonalTouchDoesNotJoinPixelsButDoesJoinHoles) {
  // One 4-connected ring; inside, two hole pixels groups touch at a corner and count as one
  // hole of 18 pixels.
  std::vector<std::string> rows = {
      "#########",
      "#...#####",
      "#...#####",
      "#...#####",
      "####...##",
      "####...##",
      "####...##",
      "#########",
  };
  std::vector<Outline> outlines = walk_outlines(mask_from(rows));
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(signed_area2(outlines[1]), -2 * 18);
}

TEST(WalkTest, EmptyMaskHasNoOutline) { EXPECT_TRUE(walk_outlines(mask_from({"...", "..."})).empty()); }

}  // namespace
}  // namespace trevanquil::trace
