#include "image/trace/write_svg.h"

#include <gtest/gtest.h>

namespace trevanquil::trace {
namespace {

TEST(WriteSvgTest, NumbersHaveAtMostTwoDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.0, "0"},         {-0.001, "0"},     {3.0, "3"},          {1.5, "1.5"},
                        {1.25, "1.25"},      {1.256, "1.26"},   {-2.5, "-2.5"},      {0.05, ".05"},
                        {10.1, "10.1"},      {-0.995, "-1"},    {1023.999, "1024"},  {2.999999, "3"},
                        {-12.34, "-12.34"},  {0.5, ".5"},       {-0.25, "-.25"},     {0.996, "1"},
                        {100.04, "100.04"},  {-0.004, "0"}};
  for (const Case& c : cases) {
    std::string out;
    append_number(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

// The shortest form the path grammar reads back the same: the close draws the last line, lines
// along an axis name one coordinate, and a minus sign or a command letter separates numbers.
TEST(WriteSvgTest, OutlineDataIsWrittenShort) {
  struct Case {
    const char* name;
    FittedOutline outline;
    const char* text;
  };
  const Case cases[] = {
      {"curve, then the closing line",
       {{0, 0}, {CurveSegment{false, {1, 0.5}, {2.25, 1}, {3, 3}}, CurveSegment{true, {}, {}, {0, 0}}}},
       "M0,0C1,.5 2.25,1 3,3Z"},
      {"lines only",
       {{0, 0}, {{true, {}, {}, {4, 0}}, {true, {}, {}, {4, 4}}, {true, {}, {}, {0, 0}}}},
       "M0,0H4V4Z"},
      {"lines along the axes as written, and across",
       {{0, 0}, {{true, {}, {}, {2.001, 5}}, {true, {}, {}, {2, 7.5}}, {true, {}, {}, {-1, 7.499}},
                 {true, {}, {}, {0, 0}}}},
       "M0,0L2,5V7.5H-1Z"},
      {"negative numbers and a closing curve",
       {{-0.5, 2}, {{true, {}, {}, {3, -1}}, {false, {-1.5, -0.25}, {0.75, -3}, {-0.5, 2}}}},
       "M-.5,2L3-1C-1.5-.25 .75-3-.5,2Z"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_outline_data(out, c.outline);
    EXPECT_EQ(out, c.text) << c.name;
  }
}

TEST(WriteSvgTest, DocumentLineByLine) {
  std::vector<ShapePath> paths = {{"M0,0L4,0L4,4Z", Rgb{255, 10, 171}, 3, 7}, {"M1,1L2,1L2,2Z", Rgb{0, 0, 0}, 0, 0}};
  std::string svg = svg_document(640, 480, paths);
  EXPECT_EQ(svg,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- Generator: Trevanquil raster tracer -->\n"
            "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\">\n"
            "<path d=\"M0,0L4,0L4,4Z\" fill=\"#FF0AAB\" transform=\"translate(3,7)\"/>\n"
            "<path d=\"M1,1L2,1L2,2Z\" fill=\"#000000\" transform=\"translate(0,0)\"/>\n"
            "</svg>\n");
}

}  // namespace
}  // namespace trevanquil::trace
