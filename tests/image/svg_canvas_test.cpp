#include "image/svg_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace trevanquil {
namespace {

TEST(SvgCanvas, SizeTable) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float reference_width, reference_height;
    uint32_t requested_width, requested_height;
    uint32_t width, height;
    float scale_x, scale_y;
  } cases[] = {
      {100, 50, 0, 0, 100, 50, 1.0f, 1.0f},
      {100, 50, 200, 0, 200, 50, 2.0f, 1.0f},                    // stretched horizontally
      {100, 50, 300, 300, 300, 300, 3.0f, 6.0f},                 // both given: fills, aspect not kept
      {10.7f, 20.2f, 0, 0, 10, 20, 10 / 10.7f, 20 / 20.2f},      // truncated, scale slightly below 1
      {0.5f, 1e9f, 3, 2, 3, 2, 6.0f, 2 / 1e9f},
      {100, 100, 1, 1, 1, 1, 0.01f, 0.01f},
      {65535, 16384, 0, 0, 65535, 16384, 1.0f, 1.0f},            // just under 4 GiB of canvas
  };
  for (const auto& c : cases) {
    auto plan = plan_svg_canvas(c.reference_width, c.reference_height, c.requested_width, c.requested_height);
    ASSERT_TRUE(plan) << c.reference_width << "x" << c.reference_height << ": " << plan.message();
    EXPECT_EQ(plan->width, c.width);
    EXPECT_EQ(plan->height, c.height);
    EXPECT_FLOAT_EQ(plan->scale_x, c.scale_x);
    EXPECT_FLOAT_EQ(plan->scale_y, c.scale_y);
  }
  const struct {
    float reference_width, reference_height;
    uint32_t requested_width, requested_height;
  } failures[] = {
      {100, 100, 32768, 32768},       // exactly 4 GiB
      {0.9f, 100, 0, 0},              // truncates to 0
      {100, 100, 536870912, 1},       // above the widest stride
      {1e30f, 100, 0, 1},             // saturates to 4294967295
      {inf, 100, 0, 1},
      {100, 100, 65536, 16384},
  };
  for (const auto& c : failures) {
    auto plan = plan_svg_canvas(c.reference_width, c.reference_height, c.requested_width, c.requested_height);
    ASSERT_FALSE(plan) << c.requested_width << "x" << c.requested_height;
    EXPECT_EQ(plan.message(), "Failed to create image surface");
  }
}

TEST(SvgCanvas, SaturatingPixels) {
  EXPECT_EQ(saturating_pixels(-3.5f), 0u);
  EXPECT_EQ(saturating_pixels(std::nanf("")), 0u);
  EXPECT_EQ(saturating_pixels(10.99f), 10u);
  EXPECT_EQ(saturating_pixels(5e9f), 4294967295u);
}

}  // namespace
}  // namespace trevanquil
