#include <gtest/gtest.h>

#include <future>

#include "image/background_removal/onnx_session.h"
#include "image/background_removal/pipeline.h"
#include "model_fixture.h"

using namespace trevanquil;
using trevanquil::test::make_image;
using trevanquil::test::TestModels;

namespace {

// A horizontal grey ramp: the ReduceMean model answers the mean of the channels, so the
// stretched mask equals the ramp stretched to 0..255.
DecodedImage ramp(uint32_t width, uint32_t height) {
  return make_image(width, height, PixelLayout::Rgb8, [width](uint32_t x, uint32_t, unsigned) {
    return 50 + x * 100 / (width - 1);
  });
}

}  // namespace

TEST(BackgroundPipeline, ReduceMeanModelGivesTheStretchedGreyAsAlpha) {
  TestModels models;
  auto session = OnnxSession::create(models.path("reduce_mean"));
  ASSERT_TRUE(session.ok()) << session.message();
  EXPECT_EQ((*session)->input_names(), std::vector<std::string>{"input"});

  const DecodedImage image = ramp(64, 8);
  auto result = remove_background_with_model(**session, image);
  ASSERT_TRUE(result.ok()) << result.message();
  ASSERT_EQ(result->width, 64u);
  ASSERT_EQ(result->height, 8u);
  for (uint32_t x = 0; x < 64; ++x) {
    const size_t i = x * 4;
    EXPECT_EQ(result->pixels[i], image.pixels[x * 3]);
    const int expected_alpha = x * 255 / 63;
    // The round trip through 1024 x 1024 smooths the ends a little.
    EXPECT_NEAR(result->pixels[i + 3], expected_alpha, 4) << "x=" << x;
  }
}

TEST(BackgroundPipeline, EveryOutputIsComputedAndTheOneNamedOutputIsUsed) {
  TestModels models;
  auto session = OnnxSession::create(models.path("two_outputs"));
  ASSERT_TRUE(session.ok()) << session.message();
  auto result = remove_background_with_model(**session, ramp(16, 4));
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_LE(result->pixels[3], 4);
  EXPECT_GE(result->pixels[15 * 4 + 3], 251);
}

TEST(BackgroundPipeline, OnePixelImageKeepsItsColour) {
  TestModels models;
  auto session = OnnxSession::create(models.path("reduce_mean"));
  ASSERT_TRUE(session.ok());
  const auto pixel = make_image(1, 1, PixelLayout::Rgba8, [](uint32_t, uint32_t, unsigned c) {
    return c == 3 ? 255 : 30 + c;
  });
  auto result = remove_background_with_model(**session, pixel);
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(result->pixels, (std::vector<uint8_t>{30, 31, 32, 0}));  // a flat mask is transparent
}

TEST(BackgroundPipeline, ModelsThatBreakTheContractFailWithAnError) {
  TestModels models;
  for (const char* name : {"wrong_name", "wrong_rank", "wrong_plane", "wrong_type", "nan"}) {
    auto session = OnnxSession::create(models.path(name));
    ASSERT_TRUE(session.ok()) << name << ": " << session.message();
    auto result = remove_background_with_model(**session, ramp(8, 8));
    EXPECT_FALSE(result.ok()) << name;
    if (!result.ok()) {
      EXPECT_FALSE(result.message().empty()) << name;
    }
  }
}

TEST(BackgroundPipeline, MissingOrCorruptModelFilesFailWithTheRuntimeText) {
  trevanquil::test::TempDir dir;
  trevanquil::test::write_file(dir / "broken.onnx", "this is not a model");
  for (const std::string& path : {dir / "missing.onnx", dir / "broken.onnx"}) {
    auto session = OnnxSession::create(path);
    ASSERT_FALSE(session.ok());
    EXPECT_FALSE(session.message().empty());
  }
}

TEST(BackgroundPipeline, AFailedRunLeavesTheSessionUsable) {
  TestModels models;
  auto session = OnnxSession::create(models.path("reduce_mean"));
  ASSERT_TRUE(session.ok());
  const DecodedImage empty = make_image(0, 4, PixelLayout::Rgb8, [](auto...) { return 0; });
  EXPECT_EQ(remove_background_with_model(**session, empty).message(), "Incorrect image width");
  EXPECT_TRUE(remove_background_with_model(**session, ramp(8, 8)).ok());
}
