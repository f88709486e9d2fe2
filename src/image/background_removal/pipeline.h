#pragma once
// The background-removal pipeline: the image scaled to the model's 1024 x 1024 input,
// normalised into a float tensor, one run, the mask stretched to the full 0..255 range,
// scaled back to the image's size and put into the alpha channel.

#include <cstdint>
#include <vector>

#include "image/background_removal/onnx_session.h"
#include "image/decoded_image.h"
#include "lib/result.h"

namespace trevanquil {

inline constexpr uint32_t MODEL_INPUT_SIDE = 1024;

// An 8-bit RGBA image of the input's size: colours from the input, alpha from the mask.
Result<DecodedImage> remove_background_with_model(OnnxSession& session, const DecodedImage& image);

// The resized RGBA buffer (1024 x 1024) as the model's input: red, green and blue planes,
// each value v / 255 - 0.5.
std::vector<float> make_input_tensor(const std::vector<uint8_t>& rgba);

// The model's plane mapped to bytes: smallest value 0, largest 255, truncated.
// A plane whose values are all equal gives 0 everywhere; a value that is not a number fails.
Result<std::vector<uint8_t>> normalise_mask(const float* plane, size_t count);

// Colours of `source` (read as 8-bit RGBA) with alpha from the single-channel `mask`
// of the same size; the source's own alpha is not used.
DecodedImage apply_alpha_mask(const DecodedImage& source, const std::vector<uint8_t>& mask);

// apply_alpha_mask with the mask (mask_width x mask_height) resized to the source's size on
// the way, row by row, without a full-size mask.
Result<DecodedImage> apply_resized_mask(const DecodedImage& source, const std::vector<uint8_t>& mask,
                                        uint32_t mask_width, uint32_t mask_height);

}  // namespace trevanquil
