// load_image and save_png on real files in temporary folders.
#include "image/image_load.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "image/image_fixtures.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

using test::TempDir;
using test::write_file;

class PngRoundTrip : public ::testing::TestWithParam<PixelLayout> {};

TEST_P(PngRoundTrip, SaveThenLoadKeepsLayoutAndPixels) {
  TempDir dir;
  const DecodedImage original = test::make_pattern(13, 7, GetParam());
  auto written = save_png(original, dir / "round.png");
  ASSERT_TRUE(written) << written.message();
  EXPECT_EQ(*written, dir / "round.png");
  auto loaded = load_image(*written);
  ASSERT_TRUE(loaded) << loaded.message();
  EXPECT_EQ(loaded->width, 13u);
  EXPECT_EQ(loaded->height, 7u);
  EXPECT_EQ(loaded->layout, GetParam());
  EXPECT_EQ(loaded->pixels, original.pixels);
}

INSTANTIATE_TEST_SUITE_P(AllIntegerLayouts, PngRoundTrip,
                         ::testing::Values(PixelLayout::Grey8, PixelLayout::GreyAlpha8, PixelLayout::Rgb8,
                                           PixelLayout::Rgba8, PixelLayout::Grey16, PixelLayout::GreyAlpha16,
                                           PixelLayout::Rgb16, PixelLayout::Rgba16),
                         [](const auto& info) { return std::string(layout_name(info.param)); });

TEST(SavePng, SixteenBitSamplesAreBigEndianInTheFile) {
  // Another reader (python's zlib) inflates the IDAT stream: the first row starts with
  // the filter byte, then the first sample's high byte.
  TempDir dir;
  DecodedImage image;
  image.width = 1;
  image.height = 1;
  image.layout = PixelLayout::Grey16;
  const uint16_t sample = 0x1234;
  image.pixels.resize(2);
  std::memcpy(image.pixels.data(), &sample, 2);
  auto written = save_png(image, dir / "wide.png");
  ASSERT_TRUE(written) << written.message();
  const auto out = test::run_process(
      {"python3", "-c",
       "import sys,zlib,struct\n"
       "d=open(sys.argv[1],'rb').read()[8:]\n"
       "raw=b''\n"
       "while d:\n"
       "  n=struct.unpack('>I',d[:4])[0]; t=d[4:8]\n"
       "  if t==b'IDAT': raw+=d[8:8+n]\n"
       "  d=d[12+n:]\n"
       "print(zlib.decompress(raw).hex())\n",
       *written});
  ASSERT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(out.out, "001234\n");
}

TEST(SavePng, ReplacesOrAppendsTheExtensionAndCreatesFolders) {
  TempDir dir;
  const DecodedImage image = test::make_pattern(2, 2, PixelLayout::Rgba8);
  const struct {
    std::string given;
    std::string written;
  } cases[] = {
      {"photo.jpg", "photo.png"},
      {"photo.JPG", "photo.png"},
      {"archive.tar.gz", "archive.tar.png"},
      {"out", "out.png"},
      {"new/deeper/result.bmp", "new/deeper/result.png"},
      {"folder/", "folder.png"},
      {"dot.", "dot.png"},
  };
  for (const auto& c : cases) {
    auto written = save_png(image, dir / c.given);
    ASSERT_TRUE(written) << c.given << ": " << written.message();
    EXPECT_EQ(*written, dir / c.written);
    EXPECT_TRUE(std::filesystem::is_regular_file(*written)) << c.written;
    EXPECT_FALSE(std::filesystem::exists(dir / c.given)) << c.given;
  }
}

TEST(SavePng, FloatImagesHaveNoPngFormAndWriteNothing) {
  TempDir dir;
  auto written = save_png(test::make_pattern(2, 2, PixelLayout::Rgb32F), dir / "hdr.png");
  ASSERT_FALSE(written);
  EXPECT_NE(written.message().find("Rgb32F"), std::string::npos) << written.message();
  EXPECT_FALSE(std::filesystem::exists(dir / "hdr.png"));
}

TEST(LoadImage, PathChecksComeFirstInTheirOrder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "pictures.png");
  write_file(dir / "noext", test::make_png(2, 2, PixelLayout::Rgb8));
  write_file(dir / "photo.pbm", "P1\n1 1\n1\n");
  write_file(dir / ".png", test::make_png(2, 2, PixelLayout::Rgb8));
  std::filesystem::create_symlink(dir / "pictures.png", dir / "link.png");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir / "missing.png", "File does not exist: " + dir / "missing.png"},
      {dir / "pictures.png", "Path is not a file: " + dir / "pictures.png"},
      {dir / "link.png", "Path is not a file: " + dir / "link.png"},
      {dir / "noext", "Unsupported image format: "},
      {dir / ".png", "Unsupported image format: "},
      {dir / "photo.pbm", "Unsupported image format: pbm"},
  };
  for (const auto& c : cases) {
    auto loaded = load_image(c.path);
    ASSERT_FALSE(loaded) << c.path;
    EXPECT_EQ(loaded.message(), c.message);
  }
}

TEST(LoadImage, ExtensionIsLowerCasedAndJpgAndTifAreAccepted) {
  TempDir dir;
  const std::string jpeg = test::make_jpeg(8, 8, 3);
  for (const std::string name : {"photo.jpeg", "photo.JPEG", "photo.jpg", "photo.JPG"}) {
    write_file(dir / name, jpeg);
    auto loaded = load_image(dir / name);
    ASSERT_TRUE(loaded) << name << ": " << loaded.message();
    EXPECT_EQ(loaded->layout, PixelLayout::Rgb8);
  }
}

TEST(LoadImage, ClaimedSizesOverTheMemoryLimitFailBeforeAnyAllocation) {
  // 16384 x 8192 RGBA is exactly 512 MiB; one more row is over.
  TempDir dir;
  const struct {
    uint32_t width;
    uint32_t height;
  } cases[] = {{20000, 20000}, {16385, 8192}};
  for (const auto& c : cases) {
    const std::string path = dir / (std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
    write_file(path, test::png_claiming_size(c.width, c.height, 8, 6));
    auto loaded = load_image(path);
    ASSERT_FALSE(loaded) << path;
    EXPECT_EQ(loaded.message(), "Memory limit exceeded") << path;
  }
}

TEST(LoadImage, JpegKeepsGrey) {
  TempDir dir;
  write_file(dir / "grey.jpeg", test::make_jpeg(16, 9, 1));
  auto grey = load_image(dir / "grey.jpeg");
  ASSERT_TRUE(grey) << grey.message();
  EXPECT_EQ(grey->layout, PixelLayout::Grey8);
  EXPECT_EQ(grey->width, 16u);
  EXPECT_EQ(grey->height, 9u);
}

// The extension chooses the decoder, so other content and cut files fail in the JPEG decoder.
TEST(LoadImage, JpegDecoderRefusesOtherContentAndTruncatedFiles) {
  TempDir dir;
  const std::string whole = test::make_jpeg(64, 64, 3);
  const struct {
    std::string name;
    std::string content;
  } cases[] = {
      {"image.jpeg", test::make_png(4, 4, PixelLayout::Rgb8)},
      {"cut.jpeg", whole.substr(0, whole.size() / 2)},
  };
  for (const auto& c : cases) {
    write_file(dir / c.name, c.content);
    auto loaded = load_image(dir / c.name);
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_EQ(loaded.message().rfind("Format error decoding JPEG: ", 0), 0u) << c.name << ": " << loaded.message();
  }
}

}  // namespace
}  // namespace trevanquil
