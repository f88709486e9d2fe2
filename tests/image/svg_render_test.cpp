// SVG rendering end to end: the PNG that comes out is decoded again and its pixels read.
#include "image/svg_render.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "image/image_decode.h"
#include "image/image_fixtures.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

DecodedImage render(const std::string& svg, uint32_t width = 0, uint32_t height = 0) {
  auto rendered = render_svg_to_png(svg, width, height);
  if (!rendered) {
    ADD_FAILURE() << rendered.message();
    return {};
  }
  auto decoded = decode_image_bytes(rendered->png, "png");
  if (!decoded) {
    ADD_FAILURE() << decoded.message();
    return {};
  }
  EXPECT_EQ(decoded->width, rendered->width);
  EXPECT_EQ(decoded->height, rendered->height);
  EXPECT_EQ(decoded->layout, PixelLayout::Rgba8);
  return std::move(*decoded);
}

const uint8_t* pixel(const DecodedImage& image, uint32_t x, uint32_t y) {
  return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
}

std::vector<uint8_t> rgba_at(const DecodedImage& image, uint32_t x, uint32_t y) {
  const uint8_t* p = pixel(image, x, y);
  return {p[0], p[1], p[2], p[3]};
}

const std::string LEFT_RED_HALF =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="50" height="50" fill="#ff0000"/></svg>)";

TEST(SvgRender, SizesFollowTheRequestAxisByAxis) {
  const struct {
    uint32_t width, height, out_width, out_height;
  } cases[] = {{0, 0, 100, 50}, {200, 0, 200, 50}, {300, 300, 300, 300}, {0, 10, 100, 10}};
  for (const auto& c : cases) {
    const DecodedImage image = render(LEFT_RED_HALF, c.width, c.height);
    ASSERT_EQ(image.width, c.out_width);
    ASSERT_EQ(image.height, c.out_height);
    // The red half always fills the left half of the canvas: the picture is stretched.
    EXPECT_EQ(rgba_at(image, c.out_width / 4, c.out_height / 2), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(rgba_at(image, c.out_width * 3 / 4, c.out_height / 2), (std::vector<uint8_t>{0, 0, 0, 0}));
  }
}

TEST(SvgRender, ViewBoxSizeIsTruncatedAndScaled) {
  const DecodedImage image =
      render(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10.7 20.2"><rect width="10.7" height="20.2" fill="blue"/></svg>)");
  ASSERT_EQ(image.width, 10u);
  ASSERT_EQ(image.height, 20u);
  EXPECT_EQ(rgba_at(image, 9, 19), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(SvgRender, DocumentSizeDifferentFromViewBoxStillFillsTheCanvas) {
  const DecodedImage image = render(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 48 48"><rect width="48" height="48" fill="lime"/></svg>)");
  ASSERT_EQ(image.width, 48u);
  EXPECT_EQ(rgba_at(image, 47, 47), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST(SvgRender, OutputIsStraightAlpha) {
  const DecodedImage image = render(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#ff8040" fill-opacity="0.5"/></svg>)");
  const uint8_t* p = pixel(image, 1, 1);
  EXPECT_NEAR(p[3], 128, 1);
  EXPECT_NEAR(p[0], 255, 1);
  EXPECT_NEAR(p[1], 128, 2);
  EXPECT_NEAR(p[2], 64, 2);
}

TEST(SvgRender, TextIsDrawnWithSystemFonts) {
  const DecodedImage image = render(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60"><text x="10" y="45" font-size="40" font-family="sans-serif" fill="black">Hello</text></svg>)");
  size_t inked = 0;
  for (size_t i = 3; i < image.pixels.size(); i += 4) inked += image.pixels[i] > 128;
  EXPECT_GT(inked, 100u);
}

TEST(SvgRender, ErrorsCarryTheFixedTexts) {
  const struct {
    std::string svg;
    uint32_t width, height;
    std::string prefix;
  } cases[] = {
      {"", 0, 0, "SVG data parsing failed cause "},
      {"this is not XML", 0, 0, "SVG data parsing failed cause "},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>", 0, 0, "SVG data parsing failed cause "},
      {std::string(300, '<') + "svg", 0, 0, "SVG data parsing failed cause "},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 0 10"/>)", 0, 0, "SVG has an invalid size"},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"/>)", 32768, 32768, "Failed to create image surface"},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="10"/>)", 0, 0, "Failed to create image surface"},
  };
  for (const auto& c : cases) {
    auto rendered = render_svg_to_png(c.svg, c.width, c.height);
    ASSERT_FALSE(rendered) << c.svg.substr(0, 60);
    EXPECT_EQ(rendered.message().rfind(c.prefix, 0), 0u) << c.svg.substr(0, 60) << ": " << rendered.message();
  }
}

TEST(SvgRender, DeeplyNestedDocumentsFailOrRenderWithoutCrashing) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
  for (int i = 0; i < 5000; ++i) svg += "<g>";
  svg += R"(<rect width="10" height="10"/>)";
  for (int i = 0; i < 5000; ++i) svg += "</g>";
  svg += "</svg>";
  auto rendered = render_svg_to_png(svg, 0, 0);
  if (!rendered) {
    EXPECT_EQ(rendered.message().rfind("SVG data parsing failed cause ", 0), 0u) << rendered.message();
  }
}

TEST(SvgRender, DataUrlAndLocalImagesAreDrawnButNetworkAddressesAreNot) {
  test::TempDir dir;
  const std::string png = test::make_png(1, 1, PixelLayout::Rgb8);
  test::write_file(dir / "dot.png", png);
  std::string base64;
  {
    static const char* const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < png.size(); i += 3) {
      uint32_t n = static_cast<uint8_t>(png[i]) << 16;
      if (i + 1 < png.size()) n |= static_cast<uint8_t>(png[i + 1]) << 8;
      if (i + 2 < png.size()) n |= static_cast<uint8_t>(png[i + 2]);
      base64 += ALPHABET[(n >> 18) & 63];
      base64 += ALPHABET[(n >> 12) & 63];
      base64 += i + 1 < png.size() ? ALPHABET[(n >> 6) & 63] : '=';
      base64 += i + 2 < png.size() ? ALPHABET[n & 63] : '=';
    }
  }
  const auto old_folder = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const DecodedImage image = render(
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="30" height="10">)"
      R"(<image x="0" width="10" height="10" href="data:image/png;base64,)" + base64 + R"("/>)"
      R"(<image x="10" width="10" height="10" xlink:href="dot.png"/>)"
      R"(<image x="20" width="10" height="10" href="http://127.0.0.1:9/dot.png"/></svg>)");
  std::filesystem::current_path(old_folder);
  EXPECT_EQ(pixel(image, 5, 5)[3], 255);
  EXPECT_EQ(pixel(image, 15, 5)[3], 255);
  EXPECT_EQ(pixel(image, 25, 5)[3], 0);
}

TEST(SvgRender, LanguageTestsAreTheSameUnderEveryLocale) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
      R"(<switch><rect width="10" height="10" fill="#00f" systemLanguage="de"/>)"
      R"(<rect width="10" height="10" fill="#f00" systemLanguage="fr, en-US"/><rect width="10" height="10" fill="#0f0"/></switch>)"
      R"(<switch><rect x="10" width="10" height="10" fill="#00f" systemLanguage="de"/>)"
      R"(<rect x="10" width="10" height="10" fill="#0f0"/></switch></svg>)";
  for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
    test::ScopedEnv language("LANGUAGE", nullptr);
    test::ScopedEnv all("LC_ALL", nullptr);
    test::ScopedEnv messages("LC_MESSAGES", nullptr);
    test::ScopedEnv lang("LANG", locale);
    const DecodedImage image = render(svg);
    EXPECT_EQ(rgba_at(image, 5, 5), (std::vector<uint8_t>{255, 0, 0, 255})) << locale;
    EXPECT_EQ(rgba_at(image, 15, 5), (std::vector<uint8_t>{0, 255, 0, 255})) << locale;
  }
}

TEST(SvgRender, ImagesAnywhereAreDrawnAndRelativePathsStartAtTheCurrentFolder) {
  test::TempDir dir;
  const std::string png = test::make_png(1, 1, PixelLayout::Rgb8);
  std::filesystem::create_directories(dir / "work");
  std::filesystem::create_directories(dir / "elsewhere");
  test::write_file(dir / "elsewhere/abs dot.png", png);
  test::write_file(dir / "up.png", png);
  test::write_file(dir / "work/here.png", png);
  const std::string absolute = dir / "elsewhere/abs dot.png";
  std::string escaped_url = "file://";
  for (const char c : absolute) escaped_url += c == ' ' ? std::string("%20") : std::string(1, c);
  const auto old_folder = std::filesystem::current_path();
  std::filesystem::current_path(dir / "work");
  const DecodedImage image = render(
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="50" height="10">)"
      R"(<image x="0" width="10" height="10" href=")" + absolute + R"("/>)"
      R"(<image x="10" width="10" height="10" xlink:href=")" + escaped_url + R"("/>)"
      R"(<image x="20" width="10" height="10" href="../up.png"/>)"
      R"(<image x="30" width="10" height="10" href="here.png"/>)"
      R"(<image x="40" width="10" height="10" href="missing.png"/></svg>)");
  std::filesystem::current_path(old_folder);
  for (const uint32_t x : {5u, 15u, 25u, 35u}) EXPECT_EQ(pixel(image, x, 5)[3], 255) << x;
  EXPECT_EQ(pixel(image, 45, 5)[3], 0);
}

}  // namespace
}  // namespace trevanquil
