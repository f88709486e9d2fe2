// QOI through the reference qoi.h, whose implementation lives in this file alone. Its
// own size limit allows 1.6 GB, so the header is read here first and held to the decode
// budget; the library then decodes straight into the image's own buffer (no copy).
#include <cstdlib>
#include <cstring>

#include "image/codecs/byte_reader.h"
#include "image/codecs/codecs.h"

namespace {

// The buffer the next allocation of the library on this thread should use.
thread_local void* qoi_target = nullptr;
thread_local size_t qoi_target_size = 0;

void* qoi_allocate(size_t size) {
  if (qoi_target && size <= qoi_target_size) {
    void* target = qoi_target;
    qoi_target = nullptr;
    return target;
  }
  return std::malloc(size);
}

}  // namespace

#define QOI_IMPLEMENTATION
#define QOI_MALLOC(sz) qoi_allocate(sz)
#define QOI_FREE(p) std::free(p)
#define QOI_NO_STDIO
#include <qoi.h>

namespace trevanquil {
namespace {

Error qoi_error(const char* what) { return make_error(std::string("Format error decoding QOI: ") + what); }

}  // namespace

Result<DecodedImage> decode_qoi(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < QOI_HEADER_SIZE + sizeof(qoi_padding) || std::memcmp(data, "qoif", 4) != 0) {
    return qoi_error("invalid header");
  }
  const uint32_t width = load_be32(bytes.data() + 4);
  const uint32_t height = load_be32(bytes.data() + 8);
  const unsigned channels = data[12];
  if (channels != 3 && channels != 4) return qoi_error("invalid channel count");
  if (auto budget = check_decode_budget(width, height, channels); !budget) return std::move(budget).error();
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return qoi_error("file too large");
  // The library pads a short stream with repeated pixels; a file cut short lacks the end marker.
  if (std::memcmp(data + bytes.size() - sizeof(qoi_padding), qoi_padding, sizeof(qoi_padding)) != 0) {
    return qoi_error("the image data is incomplete");
  }

  auto image = allocate_image(width, height, channels == 4 ? PixelLayout::Rgba8 : PixelLayout::Rgb8);
  if (!image) return image;
  qoi_target = image->pixels.data();
  qoi_target_size = image->pixels.size();
  qoi_desc desc{};
  void* pixels = qoi_decode(data, static_cast<int>(bytes.size()), &desc, 0);
  qoi_target = nullptr;
  if (!pixels) return qoi_error("invalid header");
  if (pixels != image->pixels.data()) {
    std::free(pixels);
    return qoi_error("unexpected allocation");
  }
  return image;
}

}  // namespace trevanquil
