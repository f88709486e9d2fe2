/*
 * Builds a transparency key in three passes over the pixels: detect any fully transparent pixel,
 * mark every colour held by a visible pixel in a 2^24-bit set, and repaint transparent pixels
 * opaque in the first unmarked colour.
 */
#include "image/trace/key_color.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace trevanquil::trace {

bool should_key_transparent(const RgbaImage& image) {
  size_t count = image.pixel_count();
  for (size_t i = 0; i < count; ++i) {
    if (image.rgba[i * 4 + 3] == 0) return true;
  }
  return false;
}

Result<Rgb> find_unused_color(const RgbaImage& image) {
  constexpr size_t COLORS = size_t(1) << 24;
  std::vector<uint64_t> used(COLORS / 64, 0);
  size_t count = image.pixel_count();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = image.pixel(i);
    if (p[3] == 0) continue;  // repainted anyway
    uint32_t color = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    // Colour c is bit (c & 63) of word c / 64, so 0x000041 (65) sets bit 1 of word 1.
    used[color >> 6] |= uint64_t(1) << (color & 63);
  }
  for (size_t word = 0; word < used.size(); ++word) {
    if (used[word] == ~uint64_t(0)) continue;
    // countr_one counts the trailing set bits, which gives the lowest clear bit; word 1 holding
    // 0b0111 yields colour 64 + 3 = 67.
    uint32_t color = uint32_t(word * 64 + std::countr_one(used[word]));
    return Rgb{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
  }
  return make_error(NO_KEY_COLOR_MESSAGE);
}

void apply_key(RgbaImage& image, Rgb key) {
  size_t count = image.pixel_count();
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = image.rgba.data() + i * 4;
    if (p[3] != 0) continue;
    p[0] = key.r;
    p[1] = key.g;
    p[2] = key.b;
    p[3] = 255;
  }
}

}  // namespace trevanquil::trace
