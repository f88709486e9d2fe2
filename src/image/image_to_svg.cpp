/*
 * Loads an image, scales it down to the tracer's size in its own sample type, converts it to 8-bit
 * RGBA, traces it and writes the SVG text to a file. prescale_for_trace picks uint8_t, uint16_t or
 * float samples from the channel width. resample_bytes moves the bytes into and out of a typed
 * vector around the Lanczos resampler. convert_image_to_svg then applies to_rgba8 and hands the
 * pixels to the tracer.
 */
#include "image/image_to_svg.h"

#include <cstring>

#include "image/image_load.h"
#include "image/trace/prescale.h"
#include "image/trace/tracer.h"
#include "lib/file_io.h"
#include "lib/paths.h"

namespace trevanquil {
namespace {

template <class T>
std::vector<uint8_t> resample_bytes(const DecodedImage& image, uint32_t width, uint32_t height) {
  // The bytes are copied into a vector of T rather than reinterpreted, so every sample is aligned
  // for T. For example, Rgb16 at 4x2 pixels gives 48 bytes and 24 samples.
  std::vector<T> samples(image.pixels.size() / sizeof(T));
  std::memcpy(samples.data(), image.pixels.data(), samples.size() * sizeof(T));
  std::vector<T> scaled = trace::resample_lanczos3(samples, image.width, image.height,
                                                   channel_count(image.layout), width, height);
  std::vector<uint8_t> bytes(scaled.size() * sizeof(T));
  std::memcpy(bytes.data(), scaled.data(), bytes.size());
  return bytes;
}

}  // namespace

bool color_colorful_flag(const Json& params) {
  if (!params.is_object()) return false;
  auto it = params.find("color_colorful");
  // Any value that is not a JSON boolean, such as the string "true" or the number 1, counts as
  // false.
  return it != params.end() && it->is_boolean() && it->get<bool>();
}

DecodedImage prescale_for_trace(const DecodedImage& image) {
  trace::PixelSize size = trace::prescaled_size(image.width, image.height);
  if (size.width == image.width && size.height == image.height) return image;
  DecodedImage out;
  out.width = size.width;
  out.height = size.height;
  out.layout = image.layout;
  switch (bytes_per_channel(image.layout)) {
    case 1: out.pixels = resample_bytes<uint8_t>(image, size.width, size.height); break;
    case 2: out.pixels = resample_bytes<uint16_t>(image, size.width, size.height); break;
    default: out.pixels = resample_bytes<float>(image, size.width, size.height); break;
  }
  return out;
}

Result<std::string> convert_image_to_svg(const std::string& input_path, const std::string& output_path,
                                         const Json& params) {
  trace::ColorMode mode = color_colorful_flag(params) ? trace::ColorMode::colour : trace::ColorMode::binary;
  trace::RgbaImage picture;
  {
    Result<DecodedImage> loaded = load_image(input_path);
    if (!loaded) return std::move(loaded).error();
    // The decoded image is only kept until it has been scaled and converted.
    DecodedImage rgba = to_rgba8(prescale_for_trace(*loaded));
    // The pixel buffer is moved into the tracer's image rather than copied.
    picture = trace::RgbaImage{rgba.width, rgba.height, std::move(rgba.pixels)};
  }
  Result<std::string> svg = trace::trace_to_svg(std::move(picture), mode);
  if (!svg) return make_error("Failed to convert image to svg: " + svg.message());
  if (Status made = ensure_parent_dir(output_path); !made) return std::move(made).error();
  if (Status written = write_file_replacing(output_path, *svg); !written) return std::move(written).error();
  return output_path;
}

}  // namespace trevanquil
