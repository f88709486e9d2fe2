#include "image/background_removal/resize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace trevanquil {
namespace {

// The filter loops widen bytes to 32 bits, which the baseline x86-64 instruction set does
// poorly; an AVX2 copy is picked at load time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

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

// One row from source_width to target_width. Every output pixel takes exactly `taps`
// source pixels (unused coefficients are 0), so `row` must be readable for `taps` pixels
// past its end; a fixed trip count lets the compiler unroll and vectorise the channels.
template <unsigned CHANNELS>
  requires(CHANNELS == 1 || CHANNELS == 4)
VECTOR_CLONES void filter_row(const uint8_t* __restrict row, const AxisWeights& axis, uint32_t target_width,
                uint8_t* __restrict target) {
  const uint32_t taps = axis.taps;
  const int32_t* __restrict all_coefficients = axis.coefficients.data();
  const uint32_t* __restrict first = axis.first.data();
  for (uint32_t x = 0; x < target_width; ++x) {
    const int32_t* __restrict coefficients = all_coefficients + static_cast<size_t>(x) * taps;
    const uint8_t* __restrict pixel = row + static_cast<size_t>(first[x]) * CHANNELS;
    // Separate accumulators stay in registers (an array here was kept in memory).
    int32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (uint32_t k = 0; k < taps; ++k) {
      const int32_t weight = coefficients[k];
      const uint8_t* __restrict p = pixel + k * CHANNELS;
      s0 += p[0] * weight;
      if constexpr (CHANNELS == 4) {
        s1 += p[1] * weight;
        s2 += p[2] * weight;
        s3 += p[3] * weight;
      }
    }
    uint8_t* __restrict out = target + static_cast<size_t>(x) * CHANNELS;
    out[0] = to_byte(s0);
    if constexpr (CHANNELS == 4) {
      out[1] = to_byte(s1);
      out[2] = to_byte(s2);
      out[3] = to_byte(s3);
    }
  }
}

// Output row `y` of the column pass: a weighted sum of whole source rows, read in order.
// `rows[k]` is the k-th source row the output row takes.
VECTOR_CLONES void filter_column_row(const uint8_t* const* rows, size_t row_bytes, const AxisWeights& axis,
                                     uint32_t y, int32_t* __restrict sums, uint8_t* __restrict target) {
  // Blocks of a fixed size vectorise without a scalar remainder loop; the tail is short.
  constexpr size_t BLOCK = 32;
  const size_t blocked = row_bytes - row_bytes % BLOCK;
  std::fill(sums, sums + row_bytes, 0);
  const int32_t* coefficients = &axis.coefficients[static_cast<size_t>(y) * axis.taps];
  for (uint32_t k = 0; k < axis.count[y]; ++k) {
    const uint8_t* __restrict row = rows[k];
    const int32_t weight = coefficients[k];
    for (size_t b = 0; b < blocked; b += BLOCK) {
      for (size_t i = b; i < b + BLOCK; ++i) sums[i] += row[i] * weight;
    }
    for (size_t i = blocked; i < row_bytes; ++i) sums[i] += row[i] * weight;
  }
  for (size_t b = 0; b < blocked; b += BLOCK) {
    for (size_t i = b; i < b + BLOCK; ++i) target[i] = to_byte(sums[i]);
  }
  for (size_t i = blocked; i < row_bytes; ++i) target[i] = to_byte(sums[i]);
}

// Resizes rows handed over one at a time by `read_row(y, buffer)`, which writes `width`
// pixels of CHANNELS bytes. The row pass runs first into 8-bit rows, then the column
// pass; an axis whose size does not change is not filtered. Only the rows the column
// pass still needs are kept (a ring of `taps` rows), not a whole intermediate image.
// Output rows go to `row_target(y)` and `row_done(y)` is called once row y is complete.
template <unsigned CHANNELS, class ReadRow, class RowTarget, class RowDone>
void resize_rows(ReadRow read_row, uint32_t width, uint32_t height, uint32_t target_width, uint32_t target_height,
                 RowTarget row_target, RowDone row_done) {
  const size_t target_row_bytes = static_cast<size_t>(target_width) * CHANNELS;
  const bool filter_width = target_width != width;
  const AxisWeights row_axis = filter_width ? compute_weights(width, target_width) : AxisWeights{};
  std::vector<uint8_t> line(filter_width ? (static_cast<size_t>(width) + row_axis.taps) * CHANNELS : 0, 0);
  // Row `y` of the row pass, written to `target`.
  auto make_row = [&](uint32_t y, uint8_t* target) {
    if (!filter_width) return read_row(y, target);
    read_row(y, line.data());
    filter_row<CHANNELS>(line.data(), row_axis, target_width, target);
  };

  if (target_height == height) {
    for (uint32_t y = 0; y < height; ++y) {
      make_row(y, row_target(y));
      row_done(y);
    }
    return;
  }
  const AxisWeights axis = compute_weights(height, target_height);
  std::vector<uint8_t> ring(target_row_bytes * axis.taps);
  std::vector<const uint8_t*> window(axis.taps);
  std::vector<int32_t> sums(target_row_bytes);
  uint32_t made = 0;  // rows of the row pass made so far
  for (uint32_t y = 0; y < target_height; ++y) {
    const uint32_t first = axis.first[y];
    const uint32_t end = first + axis.count[y];
    // `first` never decreases, so rows before it are no longer needed.
    made = std::max(made, first);
    for (; made < end; ++made) make_row(made, &ring[target_row_bytes * (made % axis.taps)]);
    for (uint32_t k = 0; k < axis.count[y]; ++k) window[k] = &ring[target_row_bytes * ((first + k) % axis.taps)];
    filter_column_row(window.data(), target_row_bytes, axis, y, sums.data(), row_target(y));
    row_done(y);
  }
}

template <unsigned CHANNELS, class ReadRow>
std::vector<uint8_t> resize_rows(ReadRow read_row, uint32_t width, uint32_t height, uint32_t target_width,
                                 uint32_t target_height) {
  const size_t target_row_bytes = static_cast<size_t>(target_width) * CHANNELS;
  std::vector<uint8_t> out(target_row_bytes * target_height);
  resize_rows<CHANNELS>(
      read_row, width, height, target_width, target_height, [&](uint32_t y) { return &out[target_row_bytes * y]; },
      [](uint32_t) {});
  return out;
}

Status check_sizes(uint32_t width, uint32_t height, uint32_t target_width, uint32_t target_height) {
  if (width == 0) return make_error("Incorrect image width");
  if (height == 0) return make_error("Incorrect image height");
  if (target_width == 0) return make_error("Incorrect target image width");
  if (target_height == 0) return make_error("Incorrect target image height");
  return {};
}

// c * a / 255 rounded, for `count` RGBA pixels in place.
void premultiply_pixels(uint8_t* rgba, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t* px = rgba + i * 4;
    const uint32_t alpha = px[3];
    for (size_t c = 0; c < 3; ++c) {
      const uint32_t t = px[c] * alpha + 128;
      px[c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
    }
  }
}

}  // namespace

void premultiply_alpha(std::vector<uint8_t>& rgba) { premultiply_pixels(rgba.data(), rgba.size() / 4); }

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
  if (auto sizes = check_sizes(image.width, image.height, target_width, target_height); !sizes) {
    return std::move(sizes).error();
  }
  // Without an alpha channel every alpha is 255, where premultiplying changes nothing.
  const bool premultiply = has_alpha(image.layout);
  auto read_row = [&](uint32_t y, uint8_t* out) {
    row_to_rgba8(image, y, out);
    if (premultiply) premultiply_pixels(out, image.width);
  };
  auto resized = resize_rows<4>(read_row, image.width, image.height, target_width, target_height);
  divide_alpha(resized);
  return resized;
}

Result<std::vector<uint8_t>> resize_grey_plane(const std::vector<uint8_t>& plane, uint32_t width, uint32_t height,
                                               uint32_t target_width, uint32_t target_height) {
  if (auto sizes = check_sizes(width, height, target_width, target_height); !sizes) return std::move(sizes).error();
  if (plane.size() < static_cast<size_t>(width) * height) return make_error("Mask plane is smaller than its size");
  auto read_row = [&](uint32_t y, uint8_t* out) { std::memcpy(out, &plane[static_cast<size_t>(width) * y], width); };
  return resize_rows<1>(read_row, width, height, target_width, target_height);
}

Status resize_grey_plane_rows(const std::vector<uint8_t>& plane, uint32_t width, uint32_t height,
                              uint32_t target_width, uint32_t target_height,
                              const std::function<void(uint32_t y, const uint8_t* row)>& take_row) {
  if (auto sizes = check_sizes(width, height, target_width, target_height); !sizes) return sizes;
  if (plane.size() < static_cast<size_t>(width) * height) return make_error("Mask plane is smaller than its size");
  auto read_row = [&](uint32_t y, uint8_t* out) { std::memcpy(out, &plane[static_cast<size_t>(width) * y], width); };
  std::vector<uint8_t> row(target_width);
  resize_rows<1>(
      read_row, width, height, target_width, target_height, [&](uint32_t) { return row.data(); },
      [&](uint32_t y) { take_row(y, row.data()); });
  return {};
}

}  // namespace trevanquil
