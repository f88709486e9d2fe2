#include <gtest/gtest.h>

#include <algorithm>

#include "image/trace/cluster.h"
#include "image/trace/merge.h"
#include "trace_test_support.h"

namespace trevanquil::trace {
namespace {

using test::paint_image;
using test::Rgba;

TEST(ClusterTest, LowBitsAreIgnoredAndRegionsAre4Connected) {
  // Two reds that differ only in the two lowest bits; two diagonal blue pixels.
  RgbaImage image = paint_image(4, 3, [](uint32_t x, uint32_t y) {
    if ((x == 1 && y == 0) || (x == 2 && y == 1)) return Rgba{0, 0, 200, 255};
    return Rgba{uint8_t(x == 0 ? 200 : 203), 0, 0, 255};
  });
  Components c = find_color_components(image, std::nullopt);
  ASSERT_EQ(c.count(), 3u);  // red, and the two blue pixels apart
  EXPECT_EQ(c.label[0], 0u);
  EXPECT_EQ(c.label[1], 1u);
  EXPECT_EQ(c.label[2], 0u);
  EXPECT_EQ(c.label[6], 2u);
  EXPECT_EQ(c.stats[0].area, 10u);
  EXPECT_EQ(c.stats[0].sum[0], 200u * 3 + 203u * 7);
  EXPECT_EQ(c.stats[0].box.width, 4u);
  EXPECT_EQ(c.stats[0].box.height, 3u);
  EXPECT_EQ(c.stats[2].box.x0, 2u);
  EXPECT_EQ(c.stats[2].box.y0, 1u);
  // Pixel lists and neighbours.
  EXPECT_EQ(c.pixel_start[3], 12u);
  std::vector<uint32_t> blue_neighbours(c.adjacent.begin() + c.adjacent_start[1],
                                        c.adjacent.begin() + c.adjacent_start[2]);
  EXPECT_TRUE(std::all_of(blue_neighbours.begin(), blue_neighbours.end(), [](uint32_t n) { return n == 0; }));
}

TEST(ClusterTest, KeyPixelsFormMarkedRegionsByExactColour) {
  RgbaImage image = paint_image(3, 1, [](uint32_t x, uint32_t) {
    return x == 1 ? Rgba{0, 0, 5, 255} : Rgba{0, 0, 4, 255};  // same class, only one is the key
  });
  Components c = find_color_components(image, Rgb{0, 0, 5});
  ASSERT_EQ(c.count(), 3u);
  EXPECT_FALSE(c.stats[0].key);
  EXPECT_TRUE(c.stats[1].key);
}

TEST(ClusterTest, BinaryForegroundIsRedBelow128) {
  RgbaImage image = paint_image(3, 1, [](uint32_t x, uint32_t) {
    return x == 0 ? Rgba{127, 255, 255, 0} : x == 1 ? Rgba{128, 0, 0, 255} : Rgba{0, 0, 0, 0};
  });
  Components c = find_binary_components(image);
  ASSERT_EQ(c.count(), 2u);
  EXPECT_EQ(c.label[0], 0u);
  EXPECT_EQ(c.label[1], NO_COMPONENT);
  EXPECT_EQ(c.label[2], 1u);
}

// Components by flood fill, numbered in raster order of their first pixel: what binary
// labelling must give, whatever way it works.
Components flood_fill_foreground(const RgbaImage& image) {
  Components out;
  out.width = image.width;
  out.height = image.height;
  out.label.assign(image.pixel_count(), NO_COMPONENT);
  auto foreground = [&](size_t i) { return image.rgba[i * 4] < 128; };
  for (size_t start = 0; start < image.pixel_count(); ++start) {
    if (!foreground(start) || out.label[start] != NO_COMPONENT) continue;
    const uint32_t c = out.count();
    ComponentStats stats;
    std::vector<size_t> todo = {start};
    out.label[start] = c;
    uint32_t x1 = 0, y1 = 0;
    stats.box = {image.width, image.height, 0, 0};
    while (!todo.empty()) {
      const size_t i = todo.back();
      todo.pop_back();
      const uint32_t x = uint32_t(i % image.width), y = uint32_t(i / image.width);
      ++stats.area;
      stats.box.x0 = std::min(stats.box.x0, x);
      stats.box.y0 = std::min(stats.box.y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
      const size_t around[4] = {x > 0 ? i - 1 : i, x + 1 < image.width ? i + 1 : i,
                                y > 0 ? i - image.width : i, y + 1 < image.height ? i + image.width : i};
      for (size_t n : around) {
        if (foreground(n) && out.label[n] == NO_COMPONENT) {
          out.label[n] = c;
          todo.push_back(n);
        }
      }
    }
    stats.box.width = x1 - stats.box.x0 + 1;
    stats.box.height = y1 - stats.box.y0 + 1;
    out.stats.push_back(stats);
  }
  out.pixel_start.assign(out.count() + 1, 0);
  for (uint32_t c = 0; c < out.count(); ++c) out.pixel_start[c + 1] = out.pixel_start[c] + out.stats[c].area;
  out.pixels.resize(out.pixel_start.back());
  std::vector<uint32_t> fill(out.pixel_start.begin(), out.pixel_start.end() - 1);
  for (size_t i = 0; i < image.pixel_count(); ++i) {
    if (out.label[i] != NO_COMPONENT) out.pixels[fill[out.label[i]]++] = uint32_t(i);
  }
  return out;
}

TEST(ClusterTest, BinaryLabellingMatchesAFloodFill) {
  uint32_t seed = 99;
  auto noise = [&seed](int percent) {
    return [&seed, percent](uint32_t, uint32_t) {
      seed = seed * 1103515245 + 12345;
      return int((seed >> 16) % 100) < percent ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    };
  };
  const struct {
    const char* name;
    RgbaImage image;
  } cases[] = {
      {"sparse noise", paint_image(37, 29, noise(30))},
      {"dense noise", paint_image(41, 23, noise(60))},
      // Arms that only meet further down, so their first rows are joined late.
      {"comb",
       paint_image(30, 12, [](uint32_t x, uint32_t y) {
         bool black = y == 11 || (x % 4 == 0 && y >= x / 4 % 3) || (y == 5 && x > 20);
         return black ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
       })},
      {"touching only at corners",
       paint_image(8, 8, [](uint32_t x, uint32_t y) {
         return (x + y) % 2 == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
       })},
      {"all foreground", paint_image(5, 4, [](uint32_t, uint32_t) { return Rgba{0, 0, 0, 0}; })},
      {"no foreground", paint_image(5, 4, [](uint32_t, uint32_t) { return Rgba{200, 0, 0, 255}; })},
      {"one column", paint_image(1, 9, [](uint32_t, uint32_t y) {
         return y % 3 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Components got = find_binary_components(c.image);
    Components want = flood_fill_foreground(c.image);
    ASSERT_EQ(got.count(), want.count());
    EXPECT_EQ(got.label, want.label);
    EXPECT_EQ(got.pixel_start, want.pixel_start);
    EXPECT_EQ(got.pixels, want.pixels);
    for (uint32_t k = 0; k < got.count(); ++k) {
      EXPECT_EQ(got.stats[k].area, want.stats[k].area);
      EXPECT_EQ(got.stats[k].box.x0, want.stats[k].box.x0);
      EXPECT_EQ(got.stats[k].box.y0, want.stats[k].box.y0);
      EXPECT_EQ(got.stats[k].box.width, want.stats[k].box.width);
      EXPECT_EQ(got.stats[k].box.height, want.stats[k].box.height);
    }
  }
}

// 20 x 20 white with a square of `inner` colour at (5, 5), side `side`.
RgbaImage square_on_white(uint32_t side, Rgba inner) {
  return paint_image(20, 20, [=](uint32_t x, uint32_t y) {
    bool in = x >= 5 && y >= 5 && x < 5 + side && y < 5 + side;
    return in ? inner : Rgba{255, 255, 255, 255};
  });
}

TEST(MergeTest, DistinctSquareIsItsOwnLayerOverTheWholeBackground) {
  RgbaImage image = square_on_white(6, Rgba{200, 0, 0, 255});
  Components c = find_color_components(image, std::nullopt);
  LayerPlan plan = merge_stacked_layers(c);
  ASSERT_EQ(plan.layers.size(), 2u);
  const Layer& background = plan.layers[0];
  EXPECT_EQ(background.area, 400u);  // stacked: it covers the square too
  EXPECT_EQ(background.color, (Rgb{255, 255, 255}));  // the square's colour does not leak in
  EXPECT_EQ(background.box.width, 20u);
  const Layer& square = plan.layers[1];
  EXPECT_EQ(square.area, 36u);
  EXPECT_EQ(square.color, (Rgb{200, 0, 0}));
  EXPECT_EQ(square.box.x0, 5u);
  EXPECT_EQ(square.box.y0, 5u);
}

TEST(MergeTest, SpecklesAndNearColoursAreAbsorbed) {
  struct Case {
    const char* name;
    uint32_t side;
    Rgba inner;
    size_t layers;
  };
  const Case cases[] = {
      {"3x3 speckle", 3, {0, 0, 0, 255}, 1},
      {"4x4 region", 4, {0, 0, 0, 255}, 2},
      {"near colour", 8, {250, 250, 250, 255}, 1},  // difference 15
      {"just distinct", 8, {248, 250, 250, 255}, 2},  // difference 17
  };
  for (const Case& t : cases) {
    Components c = find_color_components(square_on_white(t.side, t.inner), std::nullopt);
    LayerPlan plan = merge_stacked_layers(c);
    EXPECT_EQ(plan.layers.size(), t.layers) << t.name;
  }
}

TEST(MergeTest, LargeTransparentAreaIsNeverDrawnNorMerged) {
  // A red disc on key colour: the key region stays out; the disc is the only layer.
  RgbaImage image = paint_image(30, 30, [](uint32_t x, uint32_t y) {
    return test::in_disc(x, y, 15, 15, 10) ? Rgba{220, 10, 10, 255} : Rgba{1, 2, 3, 255};
  });
  Components c = find_color_components(image, Rgb{1, 2, 3});
  LayerPlan plan = merge_stacked_layers(c);
  ASSERT_EQ(plan.layers.size(), 1u);
  EXPECT_EQ(plan.layers[0].color, (Rgb{220, 10, 10}));
  EXPECT_LT(plan.layers[0].area, 900u);
}

TEST(MergeTest, LayersAreDrawnLargestFirstAndEachRunHoldsItsPixels) {
  // Nested squares of three distinct colours.
  RgbaImage image = paint_image(30, 30, [](uint32_t x, uint32_t y) {
    auto within = [&](uint32_t m) { return x >= m && y >= m && x < 30 - m && y < 30 - m; };
    return within(10) ? Rgba{0, 0, 255, 255} : within(5) ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
  });
  Components c = find_color_components(image, std::nullopt);
  LayerPlan plan = merge_stacked_layers(c);
  ASSERT_EQ(plan.layers.size(), 3u);
  EXPECT_EQ(plan.layers[0].area, 900u);
  EXPECT_EQ(plan.layers[1].area, 400u);
  EXPECT_EQ(plan.layers[2].area, 100u);
  for (const Layer& layer : plan.layers) {
    uint64_t pixels = 0;
    for (uint32_t k = 0; k < layer.component_count; ++k) {
      uint32_t comp = plan.component_order[layer.first + k];
      pixels += c.stats[comp].area;
    }
    EXPECT_EQ(pixels, layer.area);
  }
}

TEST(MergeTest, BinaryLayersDropSpeckles) {
  RgbaImage image = paint_image(20, 10, [](uint32_t x, uint32_t y) {
    bool small = x < 3 && y < 3;                       // 9 pixels
    bool large = x >= 10 && x < 15 && y >= 2 && y < 7;  // 25 pixels
    return small || large ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  });
  LayerPlan plan = binary_layers(find_binary_components(image));
  ASSERT_EQ(plan.layers.size(), 1u);
  EXPECT_EQ(plan.layers[0].area, 25u);
  EXPECT_EQ(plan.layers[0].color, (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace trevanquil::trace
