#include "image/png_optimize/png_header.h"

#include "image/png_optimize/png_chunks.h"

namespace trevanquil::png {
namespace {

constexpr uint32_t MAX_DIMENSION = 0x7fffffffu;
constexpr Pass ADAM7[7] = {{0, 0, 8, 8, 0, 0}, {4, 0, 8, 8, 0, 0}, {0, 4, 4, 8, 0, 0}, {2, 0, 4, 4, 0, 0},
                           {0, 2, 2, 4, 0, 0}, {1, 0, 2, 2, 0, 0}, {0, 1, 1, 2, 0, 0}};

bool depth_allowed(uint8_t colour_type, uint8_t depth) {
  switch (colour_type) {
    case GREY: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PALETTE: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case RGB:
    case GREY_ALPHA:
    case RGBA: return depth == 8 || depth == 16;
    default: return false;
  }
}

}  // namespace

int channel_count(uint8_t colour_type) {
  switch (colour_type) {
    case RGB: return 3;
    case GREY_ALPHA: return 2;
    case RGBA: return 4;
    default: return 1;
  }
}

uint64_t row_bytes(const Header& header, uint64_t width) {
  return (width * uint64_t(channel_count(header.colour_type)) * header.bit_depth + 7) / 8;
}

size_t filter_stride(const Header& header) {
  const size_t bits = size_t(channel_count(header.colour_type)) * header.bit_depth;
  return bits < 8 ? 1 : bits / 8;
}

int pass_count(const Header& header) { return header.interlaced ? 7 : 1; }

Pass pass_geometry(const Header& header, int pass) {
  Pass p = header.interlaced ? ADAM7[pass] : Pass{0, 0, 1, 1, 0, 0};
  p.width = header.width > p.x0 ? (header.width - p.x0 + p.dx - 1) / p.dx : 0;
  p.height = header.height > p.y0 ? (header.height - p.y0 + p.dy - 1) / p.dy : 0;
  return p;
}

uint64_t raw_data_size(const Header& header) {
  uint64_t total = 0;
  for (int pass = 0; pass < pass_count(header); ++pass) {
    const Pass p = pass_geometry(header, pass);
    if (p.width == 0 || p.height == 0) continue;
    uint64_t pass_bytes = 0;
    if (__builtin_mul_overflow(row_bytes(header, p.width) + 1, uint64_t{p.height}, &pass_bytes)) return 0;
    if (__builtin_add_overflow(total, pass_bytes, &total)) return 0;
  }
  return total;
}

Result<Header> parse_header(std::string_view data, uint64_t max_raw_bytes) {
  if (data.size() != 13) return make_error("Invalid IHDR chunk: wrong length " + std::to_string(data.size()));
  Header header;
  header.width = read_u32(data, 0);
  header.height = read_u32(data, 4);
  header.bit_depth = static_cast<uint8_t>(data[8]);
  header.colour_type = static_cast<uint8_t>(data[9]);
  const auto compression = static_cast<uint8_t>(data[10]);
  const auto filter = static_cast<uint8_t>(data[11]);
  const auto interlace = static_cast<uint8_t>(data[12]);
  if (header.width == 0 || header.width > MAX_DIMENSION || header.height == 0 || header.height > MAX_DIMENSION) {
    return make_error("Invalid image size " + std::to_string(header.width) + " x " + std::to_string(header.height));
  }
  if (!depth_allowed(header.colour_type, header.bit_depth)) {
    return make_error("Invalid colour type " + std::to_string(header.colour_type) + " with bit depth " +
                      std::to_string(header.bit_depth));
  }
  if (compression != 0) return make_error("Unknown compression method " + std::to_string(compression));
  if (filter != 0) return make_error("Unknown filter method " + std::to_string(filter));
  if (interlace > 1) return make_error("Unknown interlace method " + std::to_string(interlace));
  header.interlaced = interlace == 1;
  const uint64_t raw = raw_data_size(header);
  if (raw == 0 || raw > max_raw_bytes) {
    return make_error("Image too large: " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                      " pixels exceed the limit of " + std::to_string(max_raw_bytes) + " bytes of image data");
  }
  return header;
}

std::string header_data(const Header& header) {
  std::string out;
  append_u32(out, header.width);
  append_u32(out, header.height);
  out.push_back(static_cast<char>(header.bit_depth));
  out.push_back(static_cast<char>(header.colour_type));
  out.append(3, '\0');
  return out;
}

}  // namespace trevanquil::png
