#include "image/background_removal/resize.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trevanquil {
namespace {

// Coefficients carry 22 fraction bits: 255 times their sum still fits in 32 bits.
constexpr int PRECISION_BITS = 22;
constexpr int32_t ROUNDING = 1 << (PRECISION_BITS - 1);

// For each output pixel, the first source index and the fixed-point weights of the
// source pixels it takes.
struct AxisWeights {
  std::vector<uint32_t> first;
  std::vector<uint32_t> count;
  std::vector<int32_t> coefficients;  // `taps` per output pixel
  uint32_t taps = 0;
};

double triangle(double x) {
  x = std::fabs(x);
  return x < 1.0 ? 1.0 - x : 0.0;
}

AxisWeights compute_weights(uint32_t source_size, uint32_t target_size) {
  const double scale = static_cast<double>(source_size) / target_size;
  const double filter_scale = std::max(scale, 1.0);
  const double radius = 1.0 * filter_scale;
  AxisWeights axis;
  axis.taps = static_cast<uint32_t>(std::ceil(radius)) * 2 + 1;
  axis.first.resize(target_size);
  axis.count.resize(target_size);
  axis.coefficients.assign(static_cast<size_t>(target_size) * axis.taps, 0);
  std::vector<double> weights(axis.taps);
  for (uint32_t i = 0; i < target_size; ++i) {
    const double centre = (i + 0.5) * scale;
    const auto low = static_cast<int64_t>(std::max(0.0, std::floor(centre - radius)));
    const auto high = static_cast<int64_t>(std::min<double>(source_size, std::ceil(centre + radius)));
    const auto count = static_cast<uint32_t>(std::min<int64_t>(high - low, axis.taps));
    double total = 0.0;
    for (uint32_t k = 0; k < count; ++k) {
      weights[k] = triangle((static_cast<double>(low + k) - centre + 0.5) / filter_scale);
      total += weights[k];
    }
    int32_t* coefficients = &axis.coefficients[static_cast<size_t>(i) * axis.taps];
    for (uint32_t k = 0; k < count; ++k) {
      const double normalised = total > 0.0 ? weights[k] / total : 0.0;
      coefficients[k] = static_cast<int32_t>(std::lround(normalised * (1 << PRECISION_BITS)));
    }
    axis.first[i] = static_cast<uint32_t>(low);
    axis.count[i] = count;
  }
  return axis;
}

inline uint8_t to_byte(int32_t sum) {
  const int32_t value = (sum + ROUNDING) >> PRECISION_BITS;
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Filters along rows: every row of `height` pixels goes from source_width to target_width.
template <unsigned CHANNELS>
std::vector<uint8_t> filter_rows(const std::vector<uint8_t>& source, uint32_t source_width, uint32_t height,
                                 uint32_t target_width) {
  const AxisWeights axis = compute_weights(source_width, target_width);
  std::vector<uint8_t> out(static_cast<size_t>(target_width) * height * CHANNELS);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = &source[static_cast<size_t>(y) * source_width * CHANNELS];
    uint8_t* target = &out[static_cast<size_t>(y) * target_width * CHANNELS];
    for (uint32_t x = 0; x < target_width; ++x) {
      const int32_t* coefficients = &axis.coefficients[static_cast<size_t>(x) * axis.taps];
      const uint8_t* pixel = row + static_cast<size_t>(axis.first[x]) * CHANNELS;
      int32_t sums[CHANNELS] = {};
      for (uint32_t k = 0; k < axis.count[x]; ++k) {
        for (unsigned c = 0; c < CHANNELS; ++c) sums[c] += pixel[k * CHANNELS + c] * coefficients[k];
      }
      for (unsigned c = 0; c < CHANNELS; ++c) target[x * CHANNELS + c] = to_byte(sums[c]);
    }
  }
  return out;
}

// Filters along columns, a whole row at a time so memory is read in order.
template <unsigned CHANNELS>
std::vector<uint8_t> filter_columns(const std::vector<uint8_t>& source, uint32_t width, uint32_t source_height,
                                    uint32_t target_height) {
  const AxisWeights axis = compute_weights(source_height, target_height);
  const size_t row_bytes = static_cast<size_t>(width) * CHANNELS;
  std::vector<uint8_t> out(row_bytes * target_height);
  std::vector<int32_t> sums(row_bytes);
  for (uint32_t y = 0; y < target_height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const int32_t* coefficients = &axis.coefficients[static_cast<size_t>(y) * axis.taps];
    for (uint32_t k = 0; k < axis.count[y]; ++k) {
      const uint8_t* row = &source[(static_cast<size_t>(axis.first[y]) + k) * row_bytes];
      const int32_t weight = coefficients[k];
      for (size_t i = 0; i < row_bytes; ++i) sums[i] += row[i] * weight;
    }
    uint8_t* target = &out[static_cast<size_t>(y) * row_bytes];
    for (size_t i = 0; i < row_bytes; ++i) target[i] = to_byte(sums[i]);
  }
  return out;
}

template <unsigned CHANNELS>
std::vector<uint8_t> resize_channels(std::vector<uint8_t> pixels, uint32_t width, uint32_t height,
                                     uint32_t target_width, uint32_t target_height) {
  if (target_width != width) pixels = filter_rows<CHANNELS>(pixels, width, height, target_width);
  if (target_height != height) pixels = filter_columns<CHANNELS>(pixels, target_width, height, target_height);
  return pixels;
}

Status check_sizes(uint32_t width, uint32_t height, uint32_t target_width, uint32_t target_height) {
  if (width == 0) return make_error("Incorrect image width");
  if (height == 0) return make_error("Incorrect image height");
  if (target_width == 0) return make_error("Incorrect target image width");
  if (target_height == 0) return make_error("Incorrect target image height");
  return {};
}

}  // namespace

void premultiply_alpha(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const uint32_t alpha = rgba[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      const uint32_t t = rgba[i + c] * alpha + 128;
      rgba[i + c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
    }
  }
}

void divide_alpha(std::vector<uint8_t>& rgba) {
  static const auto RECIPROCALS = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t a = 1; a < 256; ++a) table[a] = (65280 + a / 2) / a;
    return table;
  }();
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const uint32_t reciprocal = RECIPROCALS[rgba[i + 3]];
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>(std::min<uint32_t>(255, (rgba[i + c] * reciprocal) >> 8));
  }
}

Result<std::vector<uint8_t>> resize_image(const DecodedImage& image, uint32_t target_width, uint32_t target_height) {
  if (image.width == 0) return make_error("Incorrect image width");
  if (image.height == 0) return make_error("Incorrect image height");
  DecodedImage rgba = to_rgba8(image);
  premultiply_alpha(rgba.pixels);
  if (auto sizes = check_sizes(image.width, image.height, target_width, target_height); !sizes) {
    return std::move(sizes).error();
  }
  auto resized = resize_channels<4>(std::move(rgba.pixels), image.width, image.height, target_width, target_height);
  divide_alpha(resized);
  return resized;
}

Result<std::vector<uint8_t>> resize_grey_plane(const std::vector<uint8_t>& plane, uint32_t width, uint32_t height,
                                               uint32_t target_width, uint32_t target_height) {
  if (auto sizes = check_sizes(width, height, target_width, target_height); !sizes) return std::move(sizes).error();
  return resize_channels<1>(plane, width, height, target_width, target_height);
}

}  // namespace trevanquil
