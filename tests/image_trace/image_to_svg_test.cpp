/*
 * Tests the whole path from an image file on disk to an SVG file: reading the colour flag,
 * prescaling a decoded image while keeping its pixel layout, converting a real PNG, refusing bad
 * input, and the file_image_to_svg command's answer. Each test writes its fixtures as real PNG
 * files into its own TempDir through write_disc_png. Results are judged from the written SVG text,
 * and also by drawing it back to pixels with librsvg through render_svg. The last test runs the
 * same command through the invoke harness as a separate process.
 */
#include "image/image_to_svg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "commands/image_trace_cmd.h"
#include "image/image_load.h"
#include "support/test_support.h"
#include "trace_test_support.h"

namespace trevanquil {
namespace {

using test::TempDir;
using trace::test::count_paths;
using trace::test::in_disc;
using trace::test::render_svg;

// A real PNG file holding a picture of the given size: a dark disc on white.
std::string write_disc_png(const TempDir& dir, const std::string& name, uint32_t width, uint32_t height) {
  // Four bytes per Rgba8 pixel. The size_t cast keeps the product from wrapping in 32 bits; for
  // 2000 x 1000 the buffer is 8,000,000 bytes.
  DecodedImage image{width, height, PixelLayout::Rgba8, std::vector<uint8_t>(size_t(width) * height * 4)};
  // A third of the shorter side leaves a white margin on every side. For 2000 x 1000 the radius is
  // about 333, so the disc spans about 667 of the 1000 rows.
  double radius = std::min(width, height) / 3.0;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = image.pixels.data() + (size_t(y) * width + x) * 4;
      // in_disc tests the pixel's centre, so the disc is symmetric about the image centre.
      bool inside = in_disc(x, y, width / 2.0, height / 2.0, radius);
      // The disc colour (20, 40, 200) is what later checks look for: red below 40 and blue above
      // 180 after scaling, and blue exactly 200 in the harness test.
      p[0] = inside ? 20 : 255;
      p[1] = inside ? 40 : 255;
      p[2] = inside ? 200 : 255;
      p[3] = 255;
    }
  }
  Result<std::string> written = save_png(image, dir / name);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // failed save is reported, and the test then fails when it reads the file.
  EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.message());
  return dir / name;
}

TEST(ImageToSvgTest, ColourFlagIsExactlyTrue) {
  // Only a JSON object whose color_colorful is the boolean true counts. The string "true", the
  // number 1, null, a bare true and an empty Json all give false.
  EXPECT_TRUE(color_colorful_flag(Json{{"color_colorful", true}}));
  for (const Json& other : {Json::object(), Json{{"color_colorful", false}}, Json{{"color_colorful", "true"}},
                            Json{{"color_colorful", 1}}, Json{{"color_colorful", nullptr}}, Json(true), Json()}) {
    EXPECT_FALSE(color_colorful_flag(other)) << other.dump();
  }
}

TEST(ImageToSvgTest, PrescaleKeepsTheLayout) {
  struct Case {
    uint32_t width, height;
    PixelLayout layout;
    uint32_t new_width, new_height;
  };
  // The expected sizes are literal results of prescale_for_trace. A 500 x 400 image is expected
  // back unchanged, while 2000 x 1000 is halved to 1024 x 512.
  const Case cases[] = {{2000, 1000, PixelLayout::Rgba8, 1024, 512},
                        {10, 1025, PixelLayout::Grey16, 9, 923},
                        {1100, 300, PixelLayout::Rgb32F, 1023, 279},
                        {500, 400, PixelLayout::GreyAlpha8, 500, 400}};
  for (const Case& c : cases) {
    Result<DecodedImage> image = allocate_image(c.width, c.height, c.layout);
    ASSERT_TRUE(image.ok());
    // Every byte is set to 0x40, so the picture is flat in every layout. Resampling a flat picture
    // should reproduce its first pixel byte for byte, which is checked below.
    std::memset(image->pixels.data(), 0x40, image->pixels.size());
    DecodedImage scaled = prescale_for_trace(*image);
    EXPECT_EQ(scaled.width, c.new_width);
    EXPECT_EQ(scaled.height, c.new_height);
    EXPECT_EQ(scaled.layout, c.layout);
    // ASSERT so that the memcmp that follows never reads past a buffer that came out too short.
    ASSERT_EQ(scaled.pixels.size(), size_t(c.new_width) * c.new_height * bytes_per_pixel(c.layout));
    EXPECT_EQ(std::memcmp(scaled.pixels.data(), image->pixels.data(), bytes_per_pixel(c.layout)), 0);
  }
}

TEST(ImageToSvgTest, LargeImageIsTracedAtItsScaledSizeIntoANewFolder) {
  TempDir dir;
  std::string input = write_disc_png(dir, "wide.png", 2000, 1000);
  // Neither made nor below exists yet, so the conversion is expected to create both folders.
  std::string output = dir / "made/below/wide.svg";
  Result<std::string> written = convert_image_to_svg(input, output, Json{{"color_colorful", true}});
  ASSERT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(*written, output);
  std::string svg = test::read_file(output);
  // The SVG declares the scaled size, 1024 x 512, not the input's 2000 x 1000.
  EXPECT_NE(svg.find("width=\"1024\" height=\"512\""), std::string::npos);
  EXPECT_GE(count_paths(svg), 2u);  // background, disc, and bits of the resampled rim
  trace::RgbaImage drawn = render_svg(svg, 1024, 512);
  // Row 256 times width 1024, plus column 512, is the centre pixel of the 1024 x 512 drawing,
  // which lies inside the disc.
  const uint8_t* centre = drawn.pixel(256 * 1024 + 512);
  EXPECT_LT(centre[0], 40);
  EXPECT_GT(centre[2], 180);
}

TEST(ImageToSvgTest, RefusedInputWritesNothing) {
  TempDir dir;
  std::string input = write_disc_png(dir, "photo.png", 20, 20);
  // The bytes are still a valid PNG; only the extension changes. The refusal message therefore
  // names the extension, jpg2.
  std::filesystem::rename(input, dir / "photo.jpg2");
  Result<std::string> written = convert_image_to_svg(dir / "photo.jpg2", dir / "out.svg", Json::object());
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.message(), "Unsupported image format: jpg2");
  // A refused input must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));

  Result<std::string> missing = convert_image_to_svg(dir / "none.png", dir / "out.svg", Json::object());
  ASSERT_FALSE(missing.ok());
  // A missing input is reported with the full path appended to the message.
  EXPECT_EQ(missing.message(), "File does not exist: " + (dir / "none.png"));
}

TEST(ImageTraceCommandTest, SameExtensionIsIgnoredBeforeAnythingIsRead) {
  TempDir dir;
  // None of the inputs exist: reading them would fail.
  const std::pair<const char*, const char*> cases[] = {
      {"a.PNG", "b.png"}, {"a.svg", "b.svg"}, {"a", "b"}, {"x/a.Jpeg", "y/b.jPEG"}};
  for (const auto& [from, to] : cases) {
    // The inputs do not exist, so an ok answer proves the command decided before trying to read
    // anything.
    CommandAnswer answer = file_image_to_svg(Json{{"input_file", dir / from}, {"output_file", dir / to}});
    ASSERT_TRUE(answer.ok()) << from;
    EXPECT_EQ(answer->status, "ignored");
    EXPECT_EQ(answer->message, "Source and target format are the same");
    EXPECT_TRUE(answer->output_paths.empty());
    EXPECT_TRUE(answer->content.is_null());
    EXPECT_FALSE(std::filesystem::exists(dir / to));
  }
}

TEST(ImageTraceCommandTest, TracesIntoAnyOutputNameAndAnswersIt) {
  TempDir dir;
  std::string input = write_disc_png(dir, "a.png", 60, 40);
  // The input_path and output_path keys work as well as input_file and output_file. A .txt output
  // name is still written as SVG.
  CommandAnswer answer = file_image_to_svg(Json{{"input_path", input}, {"output_path", dir / "b.txt"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(answer->status, "ok");
  EXPECT_EQ(answer->output_paths, std::vector<std::string>{dir / "b.txt"});
  // content carries the written path as a JSON string.
  EXPECT_EQ(answer->content, Json(dir / "b.txt"));
  std::string svg = test::read_file(dir / "b.txt");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // Without color_colorful the trace runs in binary mode, so the paths are filled black.
  EXPECT_NE(svg.find("fill=\"#000000\""), std::string::npos);  // binary mode
}

TEST(ImageTraceCommandTest, ParameterAndLoadErrorsPassUnchanged) {
  TempDir dir;
  CommandAnswer no_input = file_image_to_svg(Json{{"output_file", dir / "b.svg"}});
  ASSERT_FALSE(no_input.ok());
  // The message names input_file even though input_path is also accepted.
  EXPECT_EQ(no_input.message(), "Missing parameter: input_file");
  CommandAnswer missing = file_image_to_svg(Json{{"input_file", dir / "a.png"}, {"output_file", dir / "b.svg"}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "File does not exist: " + (dir / "a.png"));
}

TEST(ImageTraceCommandTest, InvokeHarnessWritesAnSvgThatLibrsvgDraws) {
  TempDir dir;
  test::TempAppData app_data;
  std::string input = write_disc_png(dir, "a.png", 80, 80);
  // params is dumped to JSON text and passed to action_call as its third argument.
  Json params{{"input_file", input}, {"output_file", dir / "a.svg"}, {"color_colorful", true}};
  test::ProcessOutput run = test::run_invoke({"action_call", "file.image_to_svg", params.dump()},
                                             {"XDG_DATA_HOME=" + app_data.data_home()});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  Json answer = Json::parse(run.out);
  EXPECT_EQ(answer["status"], "ok");
  EXPECT_EQ(answer["content"], dir / "a.svg");
  trace::RgbaImage drawn = render_svg(test::read_file(dir / "a.svg"), 80, 80);
  // Pixel (40, 40) is the disc centre, so its blue is the disc's 200. Pixel (2, 2) is in the white
  // margin, so its red is 255.
  EXPECT_EQ(drawn.pixel(40 * 80 + 40)[2], 200);
  EXPECT_EQ(drawn.pixel(2 * 80 + 2)[0], 255);
}

}  // namespace
}  // namespace trevanquil
