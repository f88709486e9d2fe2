#include "shell/app_icon.h"

#include <algorithm>
#include <cmath>

namespace trevanquil {
namespace {

struct Colour {
  double r, g, b, a;
};

bool in_rounded_rect(double u, double v, double left, double top, double right, double bottom, double radius) {
  if (u < left || u > right || v < top || v > bottom) return false;
  const double cu = std::clamp(u, left + radius, right - radius);
  const double cv = std::clamp(v, top + radius, bottom - radius);
  return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= radius * radius;
}

// The colour of one point of the unit square; later shapes paint over earlier ones.
Colour paint(double u, double v) {
  Colour colour{0, 0, 0, 0};
  if (in_rounded_rect(u, v, 0.04, 0.04, 0.96, 0.96, 0.2)) {
    const double t = (v - 0.04) / 0.92;  // the window's background, top to bottom
    colour = {23 + (17 - 23) * t, 53 + (2 - 53) * t, 75 + (54 - 75) * t, 255};
  }
  const double du = u - 0.5;
  const double dv = v - 0.44;
  const double distance = std::sqrt(du * du + dv * dv);
  if (v < 0.44 && distance <= 0.17 && distance >= 0.11) colour = {238, 238, 238, 255};     // handle
  if (in_rounded_rect(u, v, 0.2, 0.42, 0.8, 0.8, 0.06)) colour = {223, 87, 13, 255};       // body
  if (u >= 0.2 && u <= 0.8 && v >= 0.5 && v <= 0.54) colour = {104, 41, 5, 255};           // lid seam
  if (in_rounded_rect(u, v, 0.45, 0.47, 0.55, 0.58, 0.02)) colour = {238, 238, 238, 255};  // latch
  return colour;
}

}  // namespace

std::vector<uint8_t> render_app_icon(int size) {
  constexpr int SAMPLES = 4;  // per axis
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const Colour c = paint((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      uint8_t* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      if (a > 0) {
        out[0] = static_cast<uint8_t>(std::lround(r / a));
        out[1] = static_cast<uint8_t>(std::lround(g / a));
        out[2] = static_cast<uint8_t>(std::lround(b / a));
      }
      out[3] = static_cast<uint8_t>(std::lround(a / (SAMPLES * SAMPLES)));
    }
  }
  return pixels;
}

}  // namespace trevanquil
