/*
 * Removes an image's background with a segmentation model. The image is resized to 1024 x 1024,
 * turned into three normalised float planes and run once. The first output plane is stretched to
 * bytes and resized back row by row into the alpha channel of an RGBA copy of the source. Each
 * large buffer is freed as soon as the next step no longer needs it.
 */
#include "image/background_removal/pipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "image/background_removal/resize.h"

namespace trevanquil {
namespace {

// Pixels in one 1024 x 1024 plane: 1048576.
constexpr size_t PLANE_SIZE = static_cast<size_t>(MODEL_INPUT_SIDE) * MODEL_INPUT_SIDE;

}  // namespace

// Scaled to 0..1, then normalised with mean 0.5 and deviation 1.0, as two steps. A byte
// has only 256 values, so each one is computed once with exactly those steps.
std::vector<float> make_input_tensor(const std::vector<uint8_t>& rgba) {
  // Example: byte 0 gives -0.5, byte 255 gives 0.5 and byte 128 gives about 0.00196.
  static const auto VALUES = [] {
    std::array<float, 256> table{};
    for (unsigned v = 0; v < 256; ++v) table[v] = (static_cast<float>(v) / 255.0f - 0.5f) / 1.0f;
    return table;
  }();
  std::vector<float> tensor(3 * PLANE_SIZE);
  float* __restrict red = tensor.data();
  float* __restrict green = red + PLANE_SIZE;
  float* __restrict blue = green + PLANE_SIZE;
  const uint8_t* __restrict pixels = rgba.data();
  // A short buffer fills only its first pixels and the rest of each plane stays 0.0 from the
  // zero-initialised vector; the fourth byte of each pixel is skipped.
  const size_t count = std::min(PLANE_SIZE, rgba.size() / 4);
  for (size_t i = 0; i < count; ++i) {
    red[i] = VALUES[pixels[i * 4]];
    green[i] = VALUES[pixels[i * 4 + 1]];
    blue[i] = VALUES[pixels[i * 4 + 2]];
  }
  return tensor;
}

namespace {

Status check_output_shape(const std::vector<int64_t>& shape) {
  if (shape.size() != 4) {
    return make_error("The model's output must have 4 dimensions, it has " + std::to_string(shape.size()));
  }
  if (shape[0] < 1 || shape[1] < 1) return make_error("The model's output has no batch or no channel");
  if (shape[2] != MODEL_INPUT_SIDE || shape[3] != MODEL_INPUT_SIDE) {
    return make_error("The model's output plane is " + std::to_string(shape[2]) + "x" + std::to_string(shape[3]) +
                      ", expected 1024x1024");
  }
  return {};
}

}  // namespace

Result<std::vector<uint8_t>> normalise_mask(const float* plane, size_t count) {
  if (count == 0) return make_error("Should be OK");
  float largest = -std::numeric_limits<float>::infinity();
  float smallest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < count; ++i) {
    const float v = plane[i];
    if (std::isnan(v)) return make_error("The model's output holds a value that is not a number");
    if (v >= largest) largest = v;
    if (v < smallest) smallest = v;
  }
  std::vector<uint8_t> mask(count, 0);
  const float range = largest - smallest;
  if (!(range > 0.0f)) return mask;  // a flat plane: fully transparent, no division by zero
  for (size_t i = 0; i < count; ++i) {
    // Example: values -2, 0 and 2 give range 4 and bytes 0, 127 and 255, since 2 / 4 * 255 = 127.5
    // is truncated.
    const float scaled = (plane[i] - smallest) / range * 255.0f;
    // NaN (infinite inputs) and values below 0 give 0; truncation toward zero as stated.
    mask[i] = scaled >= 255.0f ? 255 : scaled > 0.0f ? static_cast<uint8_t>(scaled) : 0;
  }
  return mask;
}

namespace {

DecodedImage rgba8_of_size(const DecodedImage& source) {
  DecodedImage result;
  result.width = source.width;
  result.height = source.height;
  result.layout = PixelLayout::Rgba8;
  result.pixels.resize(static_cast<size_t>(source.width) * source.height * 4);
  return result;
}

// Row y of `result`: the source's colours with `count` alpha values from `alpha`.
void fill_masked_row(const DecodedImage& source, uint32_t y, const uint8_t* __restrict alpha, size_t count,
                     DecodedImage& result) {
  uint8_t* __restrict row = result.pixels.data() + static_cast<size_t>(source.width) * 4 * y;
  row_to_rgba8(source, y, row);
  for (size_t i = 0; i < count; ++i) row[i * 4 + 3] = alpha[i];
}

}  // namespace

DecodedImage apply_alpha_mask(const DecodedImage& source, const std::vector<uint8_t>& mask) {
  DecodedImage result = rgba8_of_size(source);
  const size_t width = source.width;
  for (uint32_t y = 0; y < source.height; ++y) {
    const size_t start = width * y;
    // Rows past the mask's end get count 0 and keep whatever alpha row_to_rgba8 wrote; width 3
    // with a 7-byte mask gives counts 3, 3 and 1.
    const size_t count = mask.size() > start ? std::min(width, mask.size() - start) : 0;
    // min keeps the pointer inside the mask even when count is 0.
    fill_masked_row(source, y, mask.data() + std::min(start, mask.size()), count, result);
  }
  return result;
}

Result<DecodedImage> apply_resized_mask(const DecodedImage& source, const std::vector<uint8_t>& mask,
                                        uint32_t mask_width, uint32_t mask_height) {
  DecodedImage result = rgba8_of_size(source);
  auto resized = resize_grey_plane_rows(mask, mask_width, mask_height, source.width, source.height,
                                        [&](uint32_t y, const uint8_t* row) {
                                          fill_masked_row(source, y, row, source.width, result);
                                        });
  if (!resized) return std::move(resized).error();
  return result;
}

Result<DecodedImage> remove_background_with_model(OnnxSession& session, const DecodedImage& image) {
  auto resized = resize_image(image, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE);
  if (!resized) return std::move(resized).error();
  std::vector<float> tensor = make_input_tensor(*resized);
  // The 4 MiB resized RGBA buffer is no longer needed once the tensor exists.
  resized->clear();
  resized->shrink_to_fit();

  std::vector<uint8_t> model_mask;
  auto ran = session.run("input", tensor, {1, 3, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE}, "output",
                         [&](const FloatTensorView& output) -> Status {
                           // The shape is checked inside the callback because the output view is
                           // only valid there.
                           if (auto shape = check_output_shape(output.shape); !shape) return shape;
                           // Batch 0, channel 0 is the first plane in row order.
                           auto mask = normalise_mask(output.values, PLANE_SIZE);
                           if (!mask) return std::move(mask).error();
                           model_mask = std::move(*mask);
                           return {};
                         });
  if (!ran) return std::move(ran).error();
  // The 12 MiB input tensor is freed before the full-size output image is built.
  tensor = {};

  return apply_resized_mask(image, model_mask, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE);
}

}  // namespace trevanquil
