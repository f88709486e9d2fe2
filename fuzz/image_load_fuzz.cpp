// Every image decoder over arbitrary bytes. The first byte picks the extension (so the
// corpus can steer each decoder); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/image_decode.h"

namespace {

constexpr std::string_view EXTENSIONS[] = {"bmp", "dds", "exr", "farbfeld", "gif", "hdr", "ico",  "jpeg",
                                           "png", "pnm", "qoi", "tga",      "tiff", "webp"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view extension = EXTENSIONS[data[0] % std::size(EXTENSIONS)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  auto image = trevanquil::decode_image_bytes(bytes, extension);
  if (image) {
    // Touch the conversion too: it walks every pixel of whatever layout came out.
    volatile auto rgba = trevanquil::to_rgba8(*image).pixels.size();
    (void)rgba;
  }
  return 0;
}
