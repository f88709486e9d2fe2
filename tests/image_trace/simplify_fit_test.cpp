#include <gtest/gtest.h>

#include <cmath>

#include "image/trace/fit.h"
#include "image/trace/simplify.h"
#include "image/trace/trace_settings.h"

namespace trevanquil::trace {
namespace {

TEST(StaircaseTest, InnerStepCornersGoNotchesStay) {
  // A right triangle of pixels: its slope is a staircase of one-pixel steps.
  Outline stairs = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {0, 3}};
  EXPECT_EQ(remove_staircase(stairs), (Outline{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {3, 3}, {0, 3}}));

  // A one-pixel notch 3 deep in the top edge of a 5 x 4 block stays.
  Outline notch = {{0, 0}, {2, 0}, {2, 3}, {3, 3}, {3, 0}, {5, 0}, {5, 4}, {0, 4}};
  EXPECT_EQ(remove_staircase(notch), notch);

  Outline square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(remove_staircase(square), square);
}

TEST(SmoothTest, CornersMarkedLongCurvesRefined) {
  // A square: four corners, edges between corners stay as they are.
  SmoothOutline square = smooth_outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(square.points.size(), 4u);
  EXPECT_EQ(square.corner, (std::vector<uint8_t>{1, 1, 1, 1}));

  // An octagon: turns of 45 degrees are no corners, so its long sides are refined.
  Outline octagon = {{10, 0}, {20, 0}, {30, 10}, {30, 20}, {20, 30}, {10, 30}, {0, 20}, {0, 10}};
  SmoothOutline round = smooth_outline(octagon);
  for (uint8_t c : round.corner) EXPECT_EQ(c, 0);
  ASSERT_GT(round.points.size(), 8u);
  for (size_t i = 0; i < round.points.size(); ++i) {
    const PointF& a = round.points[i];
    const PointF& b = round.points[(i + 1) % round.points.size()];
    EXPECT_LE(std::hypot(b.x - a.x, b.y - a.y), LENGTH_THRESHOLD) << i;
  }
}

TEST(SmoothTest, TurnDegrees) {
  EXPECT_NEAR(turn_degrees({0, 0}, {1, 0}, {2, 0}), 0.0, 1e-9);
  EXPECT_NEAR(turn_degrees({0, 0}, {1, 0}, {1, 1}), 90.0, 1e-9);
  EXPECT_NEAR(turn_degrees({0, 0}, {1, 0}, {2, 1}), 45.0, 1e-9);
}

TEST(FitTest, SquareBecomesFourLines) {
  FittedOutline fitted = fit_outline(smooth_outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  ASSERT_EQ(fitted.segments.size(), 4u);
  for (const CurveSegment& s : fitted.segments) EXPECT_TRUE(s.line);
  EXPECT_EQ(fitted.segments.back().end.x, 0.0);
  EXPECT_EQ(fitted.segments.back().end.y, 0.0);
}

TEST(FitTest, CircleBecomesSmoothCurvesThatStayOnIt) {
  Outline circle;
  for (int i = 0; i < 64; ++i) {
    double a = i * 2 * 3.14159265358979 / 64;
    circle.push_back({int32_t(std::lround(100 + 80 * std::cos(a))), int32_t(std::lround(100 + 80 * std::sin(a)))});
  }
  FittedOutline fitted = fit_outline(smooth_outline(circle));
  // Split every 45 degrees at most: about eight pieces, all curves.
  EXPECT_GE(fitted.segments.size(), 8u);
  EXPECT_LE(fitted.segments.size(), 12u);
  PointF from = fitted.start;
  for (const CurveSegment& s : fitted.segments) {
    EXPECT_FALSE(s.line);
    for (double t = 0.0; t <= 1.0; t += 0.125) {
      double u = 1 - t;
      double x = u * u * u * from.x + 3 * u * u * t * s.control1.x + 3 * u * t * t * s.control2.x + t * t * t * s.end.x;
      double y = u * u * u * from.y + 3 * u * u * t * s.control1.y + 3 * u * t * t * s.control2.y + t * t * t * s.end.y;
      EXPECT_NEAR(std::hypot(x - 100, y - 100), 80.0, 1.5);
    }
    from = s.end;
  }
}

TEST(FitTest, CubicThroughPointsOfAKnownCurve) {
  // Points sampled from a quarter arc; the fitted curve's middle stays close to it.
  std::vector<PointF> arc;
  for (int i = 0; i <= 10; ++i) {
    double a = i * (3.14159265358979 / 2) / 10;
    arc.push_back({50 * std::cos(a), 50 * std::sin(a)});
  }
  CurveSegment s = fit_cubic(arc, {0, 1}, {1, 0});
  double x = 0.125 * 50 + 0.375 * s.control1.x + 0.375 * s.control2.x;
  double y = 0.375 * s.control1.y + 0.375 * s.control2.y + 0.125 * 50;
  EXPECT_NEAR(std::hypot(x, y), 50.0, 0.5);
}

}  // namespace
}  // namespace trevanquil::trace
