/*
 * Chooses the traced size and resamples to it. prescaled_size fits the image into a SIZE_LIMIT
 * box. resample builds one tap table per axis with make_taps, filters every source row
 * horizontally into a float buffer of new_width x height, then filters that buffer vertically and
 * converts each value with to_sample. The three public overloads differ only in sample type.
 */
#include "image/trace/prescale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {

PixelSize prescaled_size(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || (width <= SIZE_LIMIT && height <= SIZE_LIMIT)) return {width, height};
  // The box side is computed in single precision and truncated, as the size rule asks.
  uint32_t box_width = SIZE_LIMIT;
  uint32_t box_height = SIZE_LIMIT;
  if (width >= height) {
    float ratio = float(width) / float(height);
    // Only the shorter box side shrinks, truncated: 1025 x 10 gives ratio 102.5 and 1024 / 102.5 =
    // 9.99, so a box height of 9.
    box_height = uint32_t(float(SIZE_LIMIT) / ratio);
  } else {
    float ratio = float(height) / float(width);
    box_width = uint32_t(float(SIZE_LIMIT) / ratio);
  }
  // The smaller factor keeps both sides inside the box: 3000 x 1000 has a 1024 x 341 box and
  // factor min(0.3413, 0.341) = 0.341, giving 1023 x 341.
  double factor = std::min(double(box_width) / double(width), double(box_height) / double(height));
  auto scaled = [factor](uint32_t side) {
    double value = std::round(double(side) * factor);  // halves away from zero
    // The lower bound of 1.0 keeps a side that rounds below one pixel at 1.
    return uint32_t(std::max(1.0, value));
  };
  return {scaled(width), scaled(height)};
}

namespace {

constexpr double LOBES = 3.0;

double sinc(double x) {
  // Normalised sinc; the zero case avoids 0 / 0 at the kernel centre.
  if (x == 0.0) return 1.0;
  double a = x * std::numbers::pi;
  return std::sin(a) / a;
}

// The kernel is zero outside three lobes on each side of the centre.
double lanczos3(double x) { return std::abs(x) < LOBES ? sinc(x) * sinc(x / LOBES) : 0.0; }

// For each output position along one axis: the first source index and its normalised weights.
struct AxisTaps {
  std::vector<uint32_t> first;
  std::vector<uint32_t> count;
  std::vector<float> weights;  // `stride` per output position
  uint32_t stride = 0;
};

AxisTaps make_taps(uint32_t source_size, uint32_t target_size) {
  AxisTaps taps;
  double ratio = double(source_size) / double(target_size);
  // Shrinking by 2 stretches the kernel by 2, so support becomes 6 source pixels on each side;
  // enlarging keeps a support of 3.
  double filter_scale = std::max(ratio, 1.0);  // widen the kernel when shrinking
  double support = LOBES * filter_scale;
  // Room for a window running from floor(center - support) to ceil(center + support); support 3
  // gives a stride of 8.
  taps.stride = uint32_t(std::ceil(support)) * 2 + 2;
  taps.first.resize(target_size);
  taps.count.resize(target_size);
  taps.weights.assign(size_t(target_size) * taps.stride, 0.0f);
  for (uint32_t out = 0; out < target_size; ++out) {
    // Centre of output pixel `out` in source coordinates: with ratio 2, output 0 sits at 1.0,
    // between source pixels 0 and 1.
    double center = (out + 0.5) * ratio;
    auto left = int64_t(std::floor(center - support));
    auto right = int64_t(std::ceil(center + support));
    // The window is clamped to the source and keeps at least one tap, so edge outputs use only the
    // pixels that exist.
    left = std::clamp<int64_t>(left, 0, int64_t(source_size) - 1);
    right = std::clamp<int64_t>(right, left + 1, int64_t(source_size));
    // Also caps the taps at the stride so weights never spill into the next position's slots.
    right = std::min<int64_t>(right, left + taps.stride);
    double sum = 0.0;
    std::vector<double> raw(size_t(right - left));
    for (int64_t i = left; i < right; ++i) {
      // Distance from the source pixel centre (i + 0.5), divided by the scale so a widened kernel
      // keeps its three lobes.
      raw[size_t(i - left)] = lanczos3((double(i) + 0.5 - center) / filter_scale);
      sum += raw[size_t(i - left)];
    }
    // Guards the normalisation below against dividing by zero.
    if (sum == 0.0) sum = 1.0;
    taps.first[out] = uint32_t(left);
    taps.count[out] = uint32_t(right - left);
    // Dividing by the sum makes each position's weights add to 1, so a flat input stays flat even
    // where the window is clipped at an edge.
    for (size_t k = 0; k < raw.size(); ++k) taps.weights[size_t(out) * taps.stride + k] = float(raw[k] / sum);
  }
  return taps;
}

template <class T>
T to_sample(float value) {
  if constexpr (std::is_floating_point_v<T>) {
    return T(value);
  } else {
    float high = float(std::numeric_limits<T>::max());
    // Lanczos lobes can overshoot, so integers are clamped before rounding: for uint8_t, -3.2
    // becomes 0 and 260.6 becomes 255.
    return T(std::lround(std::clamp(value, 0.0f, high)));
  }
}

template <class T>
std::vector<T> resample(const std::vector<T>& source, uint32_t width, uint32_t height, unsigned channels,
                        uint32_t new_width, uint32_t new_height) {
  AxisTaps across = make_taps(width, new_width);
  AxisTaps down = make_taps(height, new_height);
  // Horizontal pass into floats, then the vertical pass into the sample type.
  std::vector<float> middle(size_t(new_width) * height * channels);
  for (uint32_t y = 0; y < height; ++y) {
    const T* row = source.data() + size_t(y) * width * channels;
    float* out_row = middle.data() + size_t(y) * new_width * channels;
    for (uint32_t x = 0; x < new_width; ++x) {
      const float* w = across.weights.data() + size_t(x) * across.stride;
      const T* first = row + size_t(across.first[x]) * channels;
      for (unsigned c = 0; c < channels; ++c) {
        float sum = 0.0f;
        for (uint32_t k = 0; k < across.count[x]; ++k) sum += w[k] * float(first[k * channels + c]);
        out_row[size_t(x) * channels + c] = sum;
      }
    }
  }
  std::vector<T> result(size_t(new_width) * new_height * channels);
  size_t row_samples = size_t(new_width) * channels;
  std::vector<float> accumulator(row_samples);
  for (uint32_t y = 0; y < new_height; ++y) {
    // Each output row is summed afresh from down.count[y] weighted rows of the intermediate
    // buffer.
    std::fill(accumulator.begin(), accumulator.end(), 0.0f);
    const float* w = down.weights.data() + size_t(y) * down.stride;
    for (uint32_t k = 0; k < down.count[y]; ++k) {
      const float* in_row = middle.data() + size_t(down.first[y] + k) * row_samples;
      float weight = w[k];
      for (size_t i = 0; i < row_samples; ++i) accumulator[i] += weight * in_row[i];
    }
    T* out_row = result.data() + size_t(y) * row_samples;
    for (size_t i = 0; i < row_samples; ++i) out_row[i] = to_sample<T>(accumulator[i]);
  }
  return result;
}

}  // namespace

std::vector<uint8_t> resample_lanczos3(const std::vector<uint8_t>& source, uint32_t width, uint32_t height,
                                       unsigned channels, uint32_t new_width, uint32_t new_height) {
  return resample(source, width, height, channels, new_width, new_height);
}

std::vector<uint16_t> resample_lanczos3(const std::vector<uint16_t>& source, uint32_t width, uint32_t height,
                                        unsigned channels, uint32_t new_width, uint32_t new_height) {
  return resample(source, width, height, channels, new_width, new_height);
}

std::vector<float> resample_lanczos3(const std::vector<float>& source, uint32_t width, uint32_t height,
                                     unsigned channels, uint32_t new_width, uint32_t new_height) {
  return resample(source, width, height, channels, new_width, new_height);
}

}  // namespace trevanquil::trace
