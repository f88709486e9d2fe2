// The input's own image data competes with the optimiser's result, so an already tight file does
// not grow; it is kept only when its stream is exactly right.
#include <gtest/gtest.h>

#include <filesystem>

#include "image/png_optimize/png_optimize.h"
#include "png_lossless_check.h"
#include "png_test_files.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

std::string image_data(const std::string& file) {
  std::string joined;
  for (const TestChunk& chunk : list_chunks(file)) {
    if (chunk.type == "IDAT") joined += chunk.data;
  }
  return joined;
}

// The file with its image data replaced (one IDAT chunk).
std::string with_image_data(const std::string& file, const std::string& stream) {
  std::string out(file.substr(0, 8));
  bool written = false;
  for (const TestChunk& chunk : list_chunks(file)) {
    if (chunk.type == "IDAT") {
      if (!written) out += png_chunk("IDAT", stream);
      written = true;
      continue;
    }
    out += png_chunk(chunk.type, chunk.data);
  }
  return out;
}

class InputImageData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir();
    // A picture compressed at the strongest level: tighter than what the optimiser makes.
    make_png_fixtures(*folder_ / "in");
    const std::string plain = read_file(*folder_ / "in/gradient_256.png");
    PngOptimizeLimits strongest;
    strongest.final_level = 12;
    tight_ = new std::string(*optimize_png_data(plain, strongest));
    usual_size_ = optimize_png_data(plain)->size();
  }
  static void TearDownTestSuite() {
    delete tight_;
    delete folder_;
  }

  static TempDir* folder_;
  static std::string* tight_;
  static size_t usual_size_;
};
TempDir* InputImageData::folder_ = nullptr;
std::string* InputImageData::tight_ = nullptr;
size_t InputImageData::usual_size_ = 0;

TEST_F(InputImageData, TighterInputKeepsItsImageDataAndIsStillWritten) {
  ASSERT_LT(tight_->size(), usual_size_) << "the fixture must compress better at the strongest level";
  const std::string input = *folder_ / "tight.png";
  const std::string output = *folder_ / "tight.out.png";
  write_file(input, *tight_);
  ASSERT_TRUE(optimize_png(input, output).ok());
  const std::string written = read_file(output);
  EXPECT_EQ(written.size(), tight_->size());
  EXPECT_TRUE(image_data(written) == image_data(*tight_)) << "the image data was recompressed";
  expect_lossless(*tight_, written);
}

// Streams the reference decoder would refuse or warn about are recompressed instead.
TEST_F(InputImageData, StreamThatIsNotExactlyRightIsNotKept) {
  const std::string stream = image_data(*tight_);
  std::string wrong_checksum = stream;
  wrong_checksum.back() = static_cast<char>(wrong_checksum.back() ^ 0x55);
  const struct {
    const char* name;
    std::string stream;
  } cases[] = {
      {"wrong checksum", wrong_checksum},
      {"bytes after the stream", stream + std::string("\0\0\0\0", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = with_image_data(*tight_, c.stream);
    auto optimized = optimize_png_data(input);
    ASSERT_TRUE(optimized.ok()) << optimized.message();
    EXPECT_NE(image_data(*optimized), c.stream);
    expect_lossless(*tight_, *optimized);
  }
}

TEST(InputImageDataCorpus, NoFileGrowsUnlessItWasInterlaced) {
  TempDir folder;
  std::vector<std::string> inputs = make_png_fixtures(folder / "in");
  for (const char* root : {"/usr/share/icons", "/usr/share/pixmaps"}) {
    if (!std::filesystem::is_directory(root)) continue;
    size_t taken = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (taken == 60) break;
      if (entry.is_regular_file() && entry.path().extension() == ".png") {
        inputs.push_back(entry.path().string());
        ++taken;
      }
    }
  }
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const std::string before = read_file(input);
    auto optimized = optimize_png_data(before);
    ASSERT_TRUE(optimized.ok()) << optimized.message();
    const bool interlaced = list_chunks(before).front().data[12] != 0;
    if (!interlaced) {
      EXPECT_LE(optimized->size(), before.size());
    }
    // What was written once is never made larger by a second run.
    auto again = optimize_png_data(*optimized);
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_LE(again->size(), optimized->size());
  }
}

}  // namespace
