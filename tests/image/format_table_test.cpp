// Every accepted extension against the content of every format: the extension alone
// picks the decoder, matching content decodes to the right picture and layout, and any
// other content fails cleanly with the decoder's own complaint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "image/format_fixtures.h"
#include "image/image_load.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

const char* const EXTENSIONS[] = {"bmp", "dds",  "exr", "farbfeld", "gif", "hdr", "ico", "jpeg",
                                  "jpg", "png",  "pnm", "qoi",      "tga", "tif", "tiff", "webp"};

void expect_close(const DecodedImage& got, const DecodedImage& want, const std::string& label) {
  // Lossy formats: compare as 8-bit RGBA by the mean difference; a wrong channel order
  // or stride strays far everywhere.
  const DecodedImage a = to_rgba8(got), b = to_rgba8(want);
  ASSERT_EQ(a.pixels.size(), b.pixels.size()) << label;
  double total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) total += std::abs(a.pixels[i] - b.pixels[i]);
  EXPECT_LE(total / static_cast<double>(a.pixels.size()), 6.0) << label;
}

TEST(FormatTable, ExtensionPicksTheDecoderForEveryContent) {
  test::TempDir dir;
  const auto fixtures = test::make_format_fixtures();
  for (const auto& fixture : fixtures) {
    for (const std::string extension : EXTENSIONS) {
      const std::string label = fixture.format + " content named ." + extension;
      const std::string path = dir / (fixture.format + "_as." + extension);
      test::write_file(path, fixture.bytes);
      auto loaded = load_image(path);
      if (test::format_of_extension(extension) != fixture.format) {
        ASSERT_FALSE(loaded) << label;
        EXPECT_EQ(loaded.message().rfind("Format error decoding ", 0), 0u) << label << ": " << loaded.message();
        continue;
      }
      ASSERT_TRUE(loaded) << label << ": " << loaded.message();
      EXPECT_EQ(loaded->width, fixture.expected.width) << label;
      EXPECT_EQ(loaded->height, fixture.expected.height) << label;
      EXPECT_EQ(loaded->layout, fixture.expected.layout) << label << ": " << layout_name(loaded->layout);
      if (fixture.exact) {
        EXPECT_EQ(loaded->pixels, fixture.expected.pixels) << label;
      } else {
        expect_close(*loaded, fixture.expected, label);
      }
    }
  }
}

TEST(FormatTable, TruncatedFilesFailWithoutCrashing) {
  test::TempDir dir;
  for (const auto& fixture : test::make_format_fixtures()) {
    const std::string path = dir / ("cut." + fixture.format);
    for (const size_t keep : {size_t{0}, size_t{1}, size_t{8}, fixture.bytes.size() / 2}) {
      test::write_file(path, fixture.bytes.substr(0, keep));
      auto loaded = load_image(path);
      EXPECT_FALSE(loaded) << fixture.format << " cut to " << keep << " bytes";
    }
    // Without its last byte a file may still hold every pixel (PNG's end marker, for
    // one); then the whole picture must come out.
    test::write_file(path, fixture.bytes.substr(0, fixture.bytes.size() - 1));
    if (auto loaded = load_image(path)) {
      EXPECT_EQ(loaded->width, fixture.expected.width) << fixture.format;
      EXPECT_EQ(loaded->height, fixture.expected.height) << fixture.format;
    }
  }
}

}  // namespace
}  // namespace trevanquil
