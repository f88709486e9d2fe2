// WebP through libwebp: RGB or RGBA at 8 bits as the file says; an animation gives its
// first frame composed on the canvas.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

Error webp_error(const char* what) { return make_error(std::string("Format error decoding WebP: ") + what); }

// Gives the text that follows the "Format error decoding WebP: " prefix. Codes without a case read
// "unknown error".
const char* status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
    case VP8_STATUS_SUSPENDED: return "suspended";
    case VP8_STATUS_USER_ABORT: return "user abort";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "not enough data";
    default: return "unknown error";
  }
}

Result<DecodedImage> first_frame(std::string_view bytes, const WebPBitstreamFeatures& features) {
  // The animation decoder reserves its own canvas at 4 bytes per pixel, so the header's size is
  // checked against the budget before the decoder is created.
  if (auto budget = check_decode_budget(features.width, features.height, 4); !budget) return std::move(budget).error();
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return webp_error("library version mismatch");
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return webp_error("invalid animation");
  WebPAnimInfo info{};
  uint8_t* frame = nullptr;
  int timestamp = 0;
  // Starts as an error, so the answer stays "animation has no frame" when the info or the first
  // frame cannot be obtained.
  Result<DecodedImage> image = webp_error("animation has no frame");
  if (WebPAnimDecoderGetInfo(decoder, &info) && WebPAnimDecoderGetNext(decoder, &frame, &timestamp)) {
    // The frame is the whole canvas in RGBA, canvas_width * canvas_height * 4 bytes, which is
    // exactly the allocated image's size. It belongs to the decoder, so it is copied before
    // WebPAnimDecoderDelete releases it.
    image = allocate_image(info.canvas_width, info.canvas_height, PixelLayout::Rgba8);
    if (image) std::memcpy(image->pixels.data(), frame, image->pixels.size());
  }
  WebPAnimDecoderDelete(decoder);
  return image;
}

}  // namespace

Result<DecodedImage> decode_webp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures features{};
  if (VP8StatusCode status = WebPGetFeatures(data, bytes.size(), &features); status != VP8_STATUS_OK) {
    return webp_error(status_text(status));
  }
  if (features.has_animation) return first_frame(bytes, features);
  // The alpha flag picks RGBA at 4 bytes per pixel or RGB at 3, and the stride below must use the
  // same count.
  auto image = allocate_image(features.width, features.height, features.has_alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8);
  if (!image) return image;
  // Rows are packed with no padding: width 100 without alpha gives 300 bytes per row, the same
  // spacing allocate_image assumes.
  const int stride = features.width * (features.has_alpha ? 4 : 3);
  const uint8_t* done = features.has_alpha
      ? WebPDecodeRGBAInto(data, bytes.size(), image->pixels.data(), image->pixels.size(), stride)
      : WebPDecodeRGBInto(data, bytes.size(), image->pixels.data(), image->pixels.size(), stride);
  if (!done) return webp_error("the image data is damaged or incomplete");
  return image;
}

}  // namespace trevanquil
