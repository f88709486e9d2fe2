#pragma once
// Bounding the traced picture: the size rule and the 3-lobe Lanczos resampler.

#include <cstdint>
#include <vector>

namespace trevanquil::trace {

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size an image of width x height is traced at: unchanged when both sides are at most
// SIZE_LIMIT, otherwise scaled to fit a SIZE_LIMIT box keeping the aspect ratio
// (3000 x 1000 -> 1023 x 341, 1025 x 10 -> 923 x 9). Never zero on either side.
PixelSize prescaled_size(uint32_t width, uint32_t height);

// Resamples interleaved samples (`channels` per pixel, rows without padding) to
// new_width x new_height with a separable 3-lobe Lanczos filter, horizontal pass first.
// Integer samples are rounded and clamped to their range; float samples are kept as computed.
// Requires non-zero sizes and source.size() == width * height * channels.
std::vector<uint8_t> resample_lanczos3(const std::vector<uint8_t>& source, uint32_t width, uint32_t height,
                                       unsigned channels, uint32_t new_width, uint32_t new_height);
std::vector<uint16_t> resample_lanczos3(const std::vector<uint16_t>& source, uint32_t width, uint32_t height,
                                        unsigned channels, uint32_t new_width, uint32_t new_height);
std::vector<float> resample_lanczos3(const std::vector<float>& source, uint32_t width, uint32_t height,
                                     unsigned channels, uint32_t new_width, uint32_t new_height);

}  // namespace trevanquil::trace
