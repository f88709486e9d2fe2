#include "image/png_optimize/png_decode.h"

#include <cstring>
#include <string>

#include "image/png_optimize/png_deflate.h"
#include "image/png_optimize/png_filter.h"

namespace trevanquil::png {
namespace {

// Undoes one row's filter in place; `previous` is the unfiltered row above (zeros for the first).
Status unfilter_row(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t size, size_t stride) {
  switch (filter) {
    case 0: return {};
    case 1:
      for (size_t i = stride; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - stride]);
      return {};
    case 2:
      for (size_t i = 0; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
      return {};
    case 3:
      for (size_t i = 0; i < size; ++i) {
        const int left = i >= stride ? row[i - stride] : 0;
        row[i] = static_cast<uint8_t>(row[i] + ((left + previous[i]) >> 1));
      }
      return {};
    case 4:
      for (size_t i = 0; i < size; ++i) {
        const int left = i >= stride ? row[i - stride] : 0;
        const int upper_left = i >= stride ? previous[i - stride] : 0;
        row[i] = static_cast<uint8_t>(row[i] + paeth_predictor(left, previous[i], upper_left));
      }
      return {};
    default: return make_error("Invalid filter type " + std::to_string(filter) + " in the image data");
  }
}

// Copies pixel `from` of a packed row to pixel `to` of another.
void copy_pixel(const uint8_t* source, uint32_t from, uint8_t* target, uint32_t to, unsigned bits) {
  if (bits >= 8) {
    const size_t bytes = bits / 8;
    std::memcpy(target + size_t{to} * bytes, source + size_t{from} * bytes, bytes);
    return;
  }
  const size_t from_bit = size_t{from} * bits, to_bit = size_t{to} * bits;
  const unsigned mask = (1u << bits) - 1;
  const unsigned value = (source[from_bit / 8] >> (8 - bits - from_bit % 8)) & mask;
  const unsigned shift = 8 - bits - to_bit % 8;
  target[to_bit / 8] = static_cast<uint8_t>((target[to_bit / 8] & ~(mask << shift)) | (value << shift));
}

}  // namespace

Result<std::vector<uint8_t>> decode_pixels(const Header& header, std::string_view image_data) {
  auto raw = inflate_image_data(image_data, raw_data_size(header));
  if (!raw) return std::move(raw).error();
  const size_t stride = filter_stride(header);
  const size_t out_row = static_cast<size_t>(row_bytes(header, header.width));
  if (!header.interlaced) {
    // Unfilter in place, then close the gaps left by the filter bytes.
    std::vector<uint8_t>& data = *raw;
    const std::vector<uint8_t> zeros(out_row, 0);
    for (size_t y = 0; y < header.height; ++y) {
      uint8_t* row = data.data() + y * (out_row + 1) + 1;
      const uint8_t* previous = y == 0 ? zeros.data() : data.data() + (y - 1) * out_row;
      auto status = unfilter_row(row[-1], row, previous, out_row, stride);
      if (!status) return std::move(status).error();
      std::memmove(data.data() + y * out_row, row, out_row);
    }
    data.resize(out_row * header.height);
    return raw;
  }
  std::vector<uint8_t> image(out_row * header.height, 0);
  const unsigned bits = unsigned(channel_count(header.colour_type)) * header.bit_depth;
  size_t offset = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const Pass p = pass_geometry(header, pass);
    if (p.width == 0 || p.height == 0) continue;
    const size_t pass_row = static_cast<size_t>(row_bytes(header, p.width));
    const std::vector<uint8_t> zeros(pass_row, 0);
    const uint8_t* previous = zeros.data();
    for (uint32_t y = 0; y < p.height; ++y) {
      uint8_t* row = raw->data() + offset + 1;
      auto status = unfilter_row(row[-1], row, previous, pass_row, stride);
      if (!status) return std::move(status).error();
      uint8_t* target = image.data() + (size_t{p.y0} + size_t{y} * p.dy) * out_row;
      for (uint32_t x = 0; x < p.width; ++x) copy_pixel(row, x, target, p.x0 + x * p.dx, bits);
      previous = row;
      offset += pass_row + 1;
    }
  }
  return image;
}

}  // namespace trevanquil::png
