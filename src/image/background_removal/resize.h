#pragma once
// The resize step of background removal: convert to 8-bit RGBA, premultiply alpha,
// separable bilinear (triangle) convolution in fixed point, divide alpha again.

#include <cstdint>
#include <functional>
#include <vector>

#include "image/decoded_image.h"
#include "lib/result.h"

namespace trevanquil {

// An RGBA byte buffer of target_width x target_height, rows top to bottom.
// Fails with "Incorrect image width"/"Incorrect image height" for an empty source and
// "Incorrect target image width"/"Incorrect target image height" for an empty target.
Result<std::vector<uint8_t>> resize_image(const DecodedImage& image, uint32_t target_width, uint32_t target_height);

// The same for an opaque single-channel plane (the mask): with alpha 255 the premultiply
// and divide steps change nothing, so one channel gives what four equal channels would.
Result<std::vector<uint8_t>> resize_grey_plane(const std::vector<uint8_t>& plane, uint32_t width, uint32_t height,
                                               uint32_t target_width, uint32_t target_height);

// The same resize handing each finished row (target_width bytes) to `take_row`, top to
// bottom, so a caller can use the rows without a full-size plane.
Status resize_grey_plane_rows(const std::vector<uint8_t>& plane, uint32_t width, uint32_t height,
                              uint32_t target_width, uint32_t target_height,
                              const std::function<void(uint32_t y, const uint8_t* row)>& take_row);

// c * a / 255 rounded, in place, for every RGBA pixel.
void premultiply_alpha(std::vector<uint8_t>& rgba);
// About c * 255 / a, at most 255; 0 where a is 0.
void divide_alpha(std::vector<uint8_t>& rgba);

}  // namespace trevanquil
