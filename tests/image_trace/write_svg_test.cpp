#include "image/trace/write_svg.h"

#include <gtest/gtest.h>

namespace trevanquil::trace {
namespace {

TEST(WriteSvgTest, NumbersHaveAtMostTwoDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.0, "0"},      {-0.001, "0"},    {3.0, "3"},       {1.5, "1.5"},  {1.25, "1.25"},
                        {1.256, "1.26"}, {-2.5, "-2.5"},   {0.05, "0.05"},   {10.1, "10.1"}, {-0.995, "-1"},
                        {1023.999, "1024"}, {2.999999, "3"}, {-12.34, "-12.34"}};
  for (const Case& c : cases) {
    std::string out;
    append_number(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

TEST(WriteSvgTest, OutlineDataUsesMoveCurveLineAndClose) {
  FittedOutline outline;
  outline.start = {0, 0};
  outline.segments.push_back(CurveSegment{false, {1, 0.5}, {2.25, 1}, {3, 3}});
  outline.segments.push_back(CurveSegment{true, {}, {}, {0, 0}});
  std::string out;
  append_outline_data(out, outline);
  EXPECT_EQ(out, "M0,0C1,0.5 2.25,1 3,3L0,0Z");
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
