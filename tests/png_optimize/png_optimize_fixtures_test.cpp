// Lossless optimisation over a table of PNGs made at test time and Debian's icon themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "image/png_optimize/png_optimize.h"
#include "png_lossless_check.h"
#include "png_test_files.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

std::string base_name(const std::string& path) { return std::filesystem::path(path).stem().string(); }

struct Form {
  int colour_type;
  int bit_depth;
};

// The form each reduction case must reach.
const std::map<std::string, Form> EXPECTED_FORMS = {
    {"rgb16_equal_bytes", {2, 8}},         // 16 to 8 bits, too many colours for a palette
    {"rgba16_true", {6, 16}},              // nothing to reduce
    {"palette_unused_entries", {3, 4}},    // 5 entries left of 200 (one a copy, one the background)
    {"grey_1bit", {0, 1}},
    {"grey8_black_white", {0, 1}},         // 8-bit values 0 and 255
    {"rgb_grey_values", {0, 2}},           // grey values 0, 85, 170, 255 in RGB
    {"grey_alpha_opaque", {0, 8}},         // alpha 255 everywhere
    {"colours_under_alpha0", {3, 8}},      // few colours, the hidden ones kept as entries
    {"colours_under_alpha0_many", {6, 8}}, // too many colours; alpha kept as it is
    {"rgb_trns_bkgd_to_palette", {3, 2}},  // three colours and the background
    {"grey16_trns_bkgd", {0, 1}},          // 0 and 65535 only, tRNS and bKGD fit
};

class FixtureTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir();
    fixtures_ = make_png_fixtures(*folder_ / "in");
    std::filesystem::create_directory(*folder_ / "out");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string output_for(const std::string& input) { return *folder_ / ("out/" + base_name(input) + ".png"); }

  static TempDir* folder_;
  static std::vector<std::string> fixtures_;
};
TempDir* FixtureTable::folder_ = nullptr;
std::vector<std::string> FixtureTable::fixtures_;

TEST_F(FixtureTable, EveryFixtureStaysPixelForPixelTheSameAndKeepsItsChunks) {
  ASSERT_GE(fixtures_.size(), 40u);
  for (const std::string& input : fixtures_) {
    SCOPED_TRACE(base_name(input));
    const std::string output = output_for(input);
    auto answer = optimize_png(input, output);
    ASSERT_TRUE(answer.ok()) << answer.message();
    EXPECT_EQ(*answer, output);
    expect_lossless(read_file(input), read_file(output), base_name(input) != "bad_crc");
  }
}

TEST_F(FixtureTable, ReductionsReachTheSmallestForm) {
  for (const auto& [name, form] : EXPECTED_FORMS) {
    SCOPED_TRACE(name);
    const std::string input = *folder_ / ("in/" + name + ".png");
    const std::string output = output_for(input) + ".form.png";
    ASSERT_TRUE(optimize_png(input, output).ok());
    const auto ihdr = list_chunks(read_file(output)).front().data;
    EXPECT_EQ(static_cast<uint8_t>(ihdr[9]), form.colour_type);
    EXPECT_EQ(static_cast<uint8_t>(ihdr[8]), form.bit_depth);
  }
}

TEST_F(FixtureTable, CompressedChunksAreRecompressedSmaller) {
  const std::string input = *folder_ / "in/text_and_private_chunks.png";
  const std::string output = output_for(input) + ".text.png";
  ASSERT_TRUE(optimize_png(input, output).ok());
  auto compressed_sizes = [](const std::string& file) {
    std::map<std::string, size_t> sizes;
    for (const auto& chunk : list_chunks(file)) {
      const bool compressed_itxt = chunk.type == "iTXt" && chunk.data.find("Description") == 0;
      if (chunk.type == "zTXt" || chunk.type == "iCCP" || compressed_itxt) {
        sizes[chunk.type] = chunk.data.size();
      }
    }
    return sizes;
  };
  const auto before = compressed_sizes(read_file(input));
  const auto after = compressed_sizes(read_file(output));
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), 3u);
  for (const auto& [type, size] : before) EXPECT_LT(after.at(type), size) << type;
}

TEST_F(FixtureTable, ResultIsWrittenEvenWhenNotSmaller) {
  const std::string input = *folder_ / "in/rgba16_true.png";
  const std::string once = output_for(input) + ".once.png";
  const std::string twice = output_for(input) + ".twice.png";
  ASSERT_TRUE(optimize_png(input, once).ok());
  ASSERT_TRUE(optimize_png(once, twice).ok());
  EXPECT_TRUE(std::filesystem::exists(twice));
  EXPECT_GE(read_file(twice).size(), read_file(once).size() - 16);
  expect_lossless(read_file(input), read_file(twice));
}

// Real icons as the desktop ships them, when the machine has them.
TEST(DebianIcons, OptimiseLosslessly) {
  std::vector<std::string> icons;
  const char* roots[] = {"/usr/share/icons", "/usr/share/pixmaps"};
  for (const char* root : roots) {
    if (!std::filesystem::is_directory(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().extension() == ".png") icons.push_back(entry.path().string());
    }
  }
  if (icons.empty()) GTEST_SKIP() << "no icon themes installed";
  std::sort(icons.begin(), icons.end());
  TempDir folder;
  const size_t step = std::max<size_t>(1, icons.size() / 80);
  for (size_t i = 0; i < icons.size(); i += step) {
    SCOPED_TRACE(icons[i]);
    const std::string output = folder / "icon.png";
    auto answer = optimize_png(icons[i], output);
    ASSERT_TRUE(answer.ok()) << answer.message();
    expect_lossless(read_file(icons[i]), read_file(output));
  }
}

}  // namespace
