/*
 * Tests trace_to_svg by tracing painted pictures and checking the SVG text: path counts, fill
 * colours, path order, line format and translate offsets. It also checks how librsvg draws that
 * text back. Drawn pixels are compared against the intended picture within 64 per channel; pixels
 * within 1.5 of a circle's rim, or on a square's edge, are skipped because anti-aliasing blends
 * them. A shape passes when under 0.2% of pixels disagree. Further tests cover binary mode's
 * foreground mask and speckle limit, identical output for any thread count, and tiny or plain
 * pictures.
 */
#include "image/trace/tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "trace_test_support.h"

namespace trevanquil::trace {
namespace {

using test::count_paths;
using test::in_disc;
using test::mismatch_share;
using test::paint_image;
using test::render_svg;
using test::Rgba;

std::string trace(const RgbaImage& image, ColorMode mode, unsigned threads = 1) {
  Result<std::string> svg = trace_to_svg(image, mode, threads);
  // On failure the message is reported and an empty string returned, so later checks fail too
  // instead of crashing.
  EXPECT_TRUE(svg.ok()) << (svg.ok() ? "" : svg.message());
  return svg.ok() ? *svg : std::string();
}

// A pixel counts as matching when its drawn alpha and colour are within 64 of what the
// picture asks for; pixels on the shape's rim are not judged (anti-aliasing).
constexpr int TOLERANCE = 64;

// For example, near(200, 140) holds at a distance of 60, and near(200, 130) fails at 70.
bool near(int a, int b) { return std::abs(a - b) <= TOLERANCE; }

struct Expect {
  bool filled;
  Rgba color;
};

double render_mismatch(const std::string& svg, uint32_t size, const std::function<Expect(uint32_t, uint32_t)>& want,
                       const std::function<bool(uint32_t, uint32_t)>& on_rim) {
  RgbaImage drawn = render_svg(svg, size, size);
  return mismatch_share(drawn, [&](uint32_t x, uint32_t y, const uint8_t* p) {
    if (on_rim(x, y)) return true;
    Expect e = want(x, y);
    // An unfilled pixel only needs alpha of at most 64; its colour is not judged.
    if (!e.filled) return p[3] <= TOLERANCE;
    return near(p[3], 255) && near(p[0], e.color.r) && near(p[1], e.color.g) && near(p[2], e.color.b);
  });
}

bool near_circle(uint32_t x, uint32_t y, double radius) {
  // Distance from the pixel's centre to (50, 50), the centre every circle test uses.
  double d = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
  return std::abs(d - radius) < 1.5;
}

TEST(TracerRenderTest, ColourRedDiscOnTransparency) {
  RgbaImage image = paint_image(100, 100, [](uint32_t x, uint32_t y) {
    return in_disc(x, y, 50, 50, 30) ? Rgba{230, 20, 20, 255} : Rgba{0, 0, 0, 0};
  });
  std::string svg = trace(image, ColorMode::colour);
  EXPECT_EQ(count_paths(svg), 1u);
  // E61414 is 230, 20, 20 written as uppercase hex.
  EXPECT_NE(svg.find("fill=\"#E61414\""), std::string::npos);
  // Pixels within 1.5 of radius 30 are skipped; everywhere else must match the disc or be clear.
  double wrong = render_mismatch(
      svg, 100, [](uint32_t x, uint32_t y) { return Expect{in_disc(x, y, 50, 50, 30), {230, 20, 20, 255}}; },
      [](uint32_t x, uint32_t y) { return near_circle(x, y, 30); });
  EXPECT_LT(wrong, 0.002);
}

TEST(TracerRenderTest, ColourRedRingKeepsItsCentreTransparent) {
  RgbaImage image = paint_image(100, 100, [](uint32_t x, uint32_t y) {
    bool ring = in_disc(x, y, 50, 50, 40) && !in_disc(x, y, 50, 50, 20);
    // The transparent area is white, not black, so its RGB differs from the ring's.
    return ring ? Rgba{200, 0, 0, 255} : Rgba{255, 255, 255, 0};
  });
  std::string svg = trace(image, ColorMode::colour);
  EXPECT_EQ(count_paths(svg), 1u);
  double wrong = render_mismatch(
      svg, 100,
      [](uint32_t x, uint32_t y) {
        return Expect{in_disc(x, y, 50, 50, 40) && !in_disc(x, y, 50, 50, 20), {200, 0, 0, 255}};
      },
      [](uint32_t x, uint32_t y) { return near_circle(x, y, 40) || near_circle(x, y, 20); });
  EXPECT_LT(wrong, 0.002);
  RgbaImage drawn = render_svg(svg, 100, 100);
  // Pixel (50, 50) lies in the hole, which must be cut out of the ring's path rather than filled.
  EXPECT_EQ(drawn.pixel(50 * 100 + 50)[3], 0);
}

TEST(TracerRenderTest, ColourStackedShapesOverBackground) {
  // White page, blue square, red disc inside it: three layers, largest first.
  RgbaImage image = paint_image(100, 100, [](uint32_t x, uint32_t y) {
    if (in_disc(x, y, 50, 50, 15)) return Rgba{220, 0, 0, 255};
    if (x >= 20 && x < 80 && y >= 20 && y < 80) return Rgba{0, 0, 220, 255};
    return Rgba{255, 255, 255, 255};
  });
  std::string svg = trace(image, ColorMode::colour);
  EXPECT_EQ(count_paths(svg), 3u);
  // 0000DC and DC0000 are 220 in blue and in red. Paths drawn later paint over earlier ones, so
  // the white background must come before the blue square, and the blue square before the red
  // disc.
  size_t white = svg.find("#FFFFFF"), blue = svg.find("#0000DC"), red = svg.find("#DC0000");
  ASSERT_NE(red, std::string::npos);
  EXPECT_LT(white, blue);
  EXPECT_LT(blue, red);
  double wrong = render_mismatch(
      svg, 100,
      [](uint32_t x, uint32_t y) {
        if (in_disc(x, y, 50, 50, 15)) return Expect{true, {220, 0, 0, 255}};
        if (x >= 20 && x < 80 && y >= 20 && y < 80) return Expect{true, {0, 0, 220, 255}};
        return Expect{true, {255, 255, 255, 255}};
      },
      [](uint32_t x, uint32_t y) {
        // The square spans 20 to 79, so its edges are skipped one pixel to each side: 19 and 20,
        // and 79 and 80.
        bool square_rim = (x >= 19 && x <= 20) || (x >= 79 && x <= 80) || (y >= 19 && y <= 20) || (y >= 79 && y <= 80);
        return near_circle(x, y, 15) || square_rim;
      });
  EXPECT_LT(wrong, 0.002);
}

// Binary mode is judged against the foreground mask: red below 128.
double binary_mismatch(const RgbaImage& image, const std::string& svg, double rim_a, double rim_b) {
  return render_mismatch(
      svg, image.width,
      [&](uint32_t x, uint32_t y) {
        // In binary mode, red below 128 marks foreground, expected opaque black; any other pixel
        // is expected clear.
        return Expect{image.pixel(size_t(y) * image.width + x)[0] < 128, {0, 0, 0, 255}};
      },
      [&](uint32_t x, uint32_t y) { return near_circle(x, y, rim_a) || near_circle(x, y, rim_b); });
}

TEST(TracerRenderTest, BinaryBlackDiscAndRing) {
  RgbaImage disc = paint_image(100, 100, [](uint32_t x, uint32_t y) {
    return in_disc(x, y, 50, 50, 35) ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  });
  std::string disc_svg = trace(disc, ColorMode::binary);
  EXPECT_EQ(count_paths(disc_svg), 1u);
  EXPECT_LT(binary_mismatch(disc, disc_svg, 35, 35), 0.002);

  RgbaImage ring = paint_image(100, 100, [](uint32_t x, uint32_t y) {
    bool in = in_disc(x, y, 50, 50, 40) && !in_disc(x, y, 50, 50, 18);
    return in ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  });
  std::string ring_svg = trace(ring, ColorMode::binary);
  EXPECT_EQ(count_paths(ring_svg), 1u);
  EXPECT_LT(binary_mismatch(ring, ring_svg, 40, 18), 0.002);
  // Pixel (50, 50) lies in the hole of radius 18.
  EXPECT_EQ(render_svg(ring_svg, 100, 100).pixel(50 * 100 + 50)[3], 0);  // the hole stays open
}

TEST(TracerRenderTest, BinarySpeckleOf3x3GoesAnd5x5Stays) {
  RgbaImage image = paint_image(40, 20, [](uint32_t x, uint32_t y) {
    bool small = x >= 5 && x < 8 && y >= 5 && y < 8;
    bool large = x >= 20 && x < 25 && y >= 5 && y < 10;
    return small || large ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  });
  std::string svg = trace(image, ColorMode::binary);
  ASSERT_EQ(count_paths(svg), 1u);
  // The 3 x 3 speckle, 9 pixels, is dropped; the 5 x 5 block, 25 pixels, survives as the only
  // path, placed at its top-left corner (20, 5).
  EXPECT_NE(svg.find("transform=\"translate(20,5)\""), std::string::npos);
  RgbaImage drawn = render_svg(svg, 40, 20);
  // Pixel (6, 6) was inside the dropped speckle, and pixel (22, 7) is inside the kept block.
  EXPECT_EQ(drawn.pixel(6 * 40 + 6)[3], 0);
  EXPECT_EQ(drawn.pixel(7 * 40 + 22)[3], 255);
}

// The speckle limit counts pixels, whatever the region's shape: sixteen stay, fifteen go.
TEST(TracerRenderTest, BinaryRegionsOfSixteenPixelsStayInAnyShape) {
  struct Case {
    const char* name;
    uint32_t width, height;  // the block at (10, 10)
    bool extra_pixel;        // one more pixel right of the block's bottom row
    size_t paths;
  };
  // Pixel counts: 16 for the first five cases (5 x 3 plus one is 16), and 15 for the last three (7
  // x 2 plus one is 15).
  const Case cases[] = {
      {"4x4 square", 4, 4, false, 1}, {"16x1 row", 16, 1, false, 1}, {"1x16 column", 1, 16, false, 1},
      {"2x8 bar", 2, 8, false, 1},    {"5x3 and one", 5, 3, true, 1}, {"15x1 row", 15, 1, false, 0},
      {"3x5 block", 3, 5, false, 0},  {"7x2 and one", 7, 2, true, 0},
  };
  for (const Case& c : cases) {
    RgbaImage image = paint_image(40, 40, [&](uint32_t x, uint32_t y) {
      bool in_block = x >= 10 && x < 10 + c.width && y >= 10 && y < 10 + c.height;
      // The extra pixel sits just right of the block's last row, so it joins the region side by
      // side.
      bool extra = c.extra_pixel && x == 10 + c.width && y == 10 + c.height - 1;
      return in_block || extra ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    });
    std::string svg = trace(image, ColorMode::binary);
    EXPECT_EQ(count_paths(svg), c.paths) << c.name << "\n" << svg;
    if (c.paths == 1) {
      // The translate equals the block's top-left corner (10, 10), whatever the block's shape.
      EXPECT_NE(svg.find("transform=\"translate(10,10)\""), std::string::npos) << c.name << "\n" << svg;
    }
  }
}

TEST(TracerRenderTest, OutputFollowsTheLineFormat) {
  RgbaImage image = paint_image(64, 48, [](uint32_t x, uint32_t y) {
    if (in_disc(x, y, 20, 20, 10)) return Rgba{10, 200, 30, 255};
    return x > 40 ? Rgba{250, 250, 0, 255} : Rgba{20, 20, 120, 255};
  });
  for (ColorMode mode : {ColorMode::colour, ColorMode::binary}) {
    std::string svg = trace(image, mode);
    std::istringstream lines(svg);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(svg.back(), '\n');
    // The expected layout is the XML declaration, a comment, the svg element with the picture
    // size, one path per line, and then the closing tag.
    EXPECT_EQ(all[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_TRUE(std::regex_match(all[1], std::regex("<!-- .+ -->")));
    EXPECT_EQ(all[2], "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"48\">");
    EXPECT_EQ(all.back(), "</svg>");
    // Path data starts with a move, followed by C, L, H and V runs, closepaths, or further moves.
    // The fill is six uppercase hex digits, and the translate uses integers.
    std::regex path(
        "<path d=\"M[-0-9.,]+([CLHV][-0-9., ]+|Z|M[-0-9.,]+)+\" fill=\"#[0-9A-F]{6}\" "
        "transform=\"translate\\([0-9]+,[0-9]+\\)\"/>");
    // Every line between the svg opening and closing tags must be a path.
    for (size_t i = 3; i + 1 < all.size(); ++i) EXPECT_TRUE(std::regex_match(all[i], path)) << all[i];
    if (mode == ColorMode::binary) {
      for (size_t i = 3; i + 1 < all.size(); ++i) EXPECT_NE(all[i].find("fill=\"#000000\""), std::string::npos);
    }
  }
}

TEST(TracerRenderTest, SameTextOnAnyNumberOfThreads) {
  RgbaImage image = paint_image(300, 300, [](uint32_t x, uint32_t y) {
    // Colours vary pixel by pixel, and every 50th row is fully transparent, giving enough regions
    // for more than ten paths.
    return Rgba{uint8_t((x * 7) ^ (y * 3)), uint8_t(x + y), uint8_t((x / 30) * 25), uint8_t(y % 50 == 0 ? 0 : 255)};
  });
  for (ColorMode mode : {ColorMode::colour, ColorMode::binary}) {
    std::string one = trace(image, mode, 1);
    EXPECT_GT(count_paths(one), 10u);
    EXPECT_EQ(trace(image, mode, 4), one);
    // A thread count of 0 is accepted and must give the same text as one thread.
    EXPECT_EQ(trace(image, mode, 0), one);
  }
}

TEST(TracerRenderTest, SmallAndPlainPictures) {
  struct Case {
    const char* name;
    uint32_t width, height;
    Rgba color;
    ColorMode mode;
    size_t paths;
  };
  // The expectations: a 1 x 1 picture gives no path in either mode. A fully transparent picture
  // gives none in colour mode, but in binary mode transparent black still counts as foreground and
  // yields one path. White, clear or opaque, gives none.
  const Case cases[] = {
      {"1x1 colour", 1, 1, {9, 9, 9, 255}, ColorMode::colour, 0},
      {"1x1 binary", 1, 1, {0, 0, 0, 255}, ColorMode::binary, 0},
      {"all transparent colour", 30, 30, {0, 0, 0, 0}, ColorMode::colour, 0},
      {"transparent black is binary foreground", 30, 30, {0, 0, 0, 0}, ColorMode::binary, 1},
      {"transparent white binary", 30, 30, {255, 255, 255, 0}, ColorMode::binary, 0},
      {"white binary", 30, 30, {255, 255, 255, 255}, ColorMode::binary, 0},
      {"one colour", 30, 20, {12, 34, 56, 255}, ColorMode::colour, 1},
  };
  for (const Case& c : cases) {
    RgbaImage image = paint_image(c.width, c.height, [&](uint32_t, uint32_t) { return c.color; });
    std::string svg = trace(image, c.mode);
    EXPECT_EQ(count_paths(svg), c.paths) << c.name;
    EXPECT_NE(svg.find("width=\"" + std::to_string(c.width) + "\""), std::string::npos) << c.name;
  }
  // A plain picture is one rectangle covering it.
  RgbaImage plain = paint_image(30, 20, [](uint32_t, uint32_t) { return Rgba{12, 34, 56, 255}; });
  // A plain picture becomes a single rectangle, M0,0H30V20H0Z, filled 0C2238, which is 12, 34, 56
  // in hex.
  EXPECT_NE(trace(plain, ColorMode::colour).find("d=\"M0,0H30V20H0Z\" fill=\"#0C2238\""),
            std::string::npos);
}

TEST(TracerRenderTest, ManyColoursWithTransparency) {
  RgbaImage image = paint_image(200, 200, [](uint32_t x, uint32_t y) {
    uint32_t v = x * 200 + y;
    bool clear = in_disc(x, y, 100, 100, 40);
    // The products wrap in uint8_t, so neighbouring pixels get widely different colours, and the
    // central disc of radius 40 is fully transparent.
    return Rgba{uint8_t(v * 37), uint8_t(v * 91), uint8_t(v * 13), uint8_t(clear ? 0 : 255)};
  });
  std::string svg = trace(image, ColorMode::colour);
  RgbaImage drawn = render_svg(svg, 200, 200);
  // Pixel (100, 100) lies in the transparent disc, and pixel (5, 5) lies in the opaque area
  // outside it.
  EXPECT_EQ(drawn.pixel(100 * 200 + 100)[3], 0);  // the transparent disc stays empty
  EXPECT_GT(drawn.pixel(5 * 200 + 5)[3], 200);
}

}  // namespace
}  // namespace trevanquil::trace
