// Windows icons: the largest entry (then the deepest) of the directory, as 8-bit RGBA.
// An entry is either a whole PNG file or a headerless BMP whose height counts the colour
// rows and the 1-bit transparency mask together.
#include <cstring>
#include <vector>

#include "image/codecs/byte_reader.h"
#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

Error ico_error(const char* what) { return make_error(std::string("Format error decoding ICO: ") + what); }

// One 16-byte directory record. Width and height are already widened so that a stored 0 reads as
// 256. Size and offset locate the image data within the whole file.
struct Entry {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bit_count = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
};

// Checks the 6-byte header (reserved 0, type 1 or 2, at least one entry), then keeps the entry
// with the largest width×height, with ties going to the higher bit count. A later entry must beat
// the kept one strictly. For example, 32×32 at 32 bits against 48×48 at 8 bits picks 48×48,
// because 2304 > 1024.
Result<Entry> pick_entry(std::string_view bytes) {
  if (bytes.size() < 6 || load_le16(bytes.data()) != 0) return ico_error("invalid header");
  const uint16_t type = load_le16(bytes.data() + 2);
  const uint16_t count = load_le16(bytes.data() + 4);
  if ((type != 1 && type != 2) || count == 0) return ico_error("invalid header");
  // The count is widened to 64 bits before multiplying by 16, so even 65535 entries give only
  // 1,048,560 bytes.
  if (!has_bytes(bytes, 6, uint64_t{count} * 16)) return ico_error("the directory is incomplete");
  Entry best;
  for (uint16_t i = 0; i < count; ++i) {
    const char* p = bytes.data() + 6 + i * 16;
    Entry entry;
    // A stored byte of 0 stands for 256, a size one byte cannot hold.
    entry.width = static_cast<unsigned char>(p[0]) ? static_cast<unsigned char>(p[0]) : 256;
    entry.height = static_cast<unsigned char>(p[1]) ? static_cast<unsigned char>(p[1]) : 256;
    // Bytes 2 to 5 of the record are not read; only bit count, size and offset are used.
    entry.bit_count = load_le16(p + 6);
    entry.size = load_le32(p + 8);
    entry.offset = load_le32(p + 12);
    // On the first pass best is still 0×0, and the i == 0 test makes the first entry win whatever
    // its size or depth.
    const uint64_t area = uint64_t{entry.width} * entry.height, best_area = uint64_t{best.width} * best.height;
    if (i == 0 || area > best_area || (area == best_area && entry.bit_count > best.bit_count)) best = entry;
  }
  // Only the chosen entry's byte range is checked, so other entries may point outside the file
  // without an error.
  if (!has_bytes(bytes, best.offset, best.size)) return ico_error("the image data is incomplete");
  return best;
}

// Holds views into the entry's bytes, not copies, so it must not outlive the input. Height counts
// the colour rows only, and each stride is one row padded to a multiple of 4 bytes.
struct Dib {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bits = 0;
  std::string_view palette;
  std::string_view colour_rows;
  std::string_view mask_rows;
  size_t colour_stride = 0;
  size_t mask_stride = 0;
};

// Accepts only uncompressed bitmaps with positive width and height at 1, 4, 8, 24 or 32 bits. It
// then slices the palette, colour rows and mask rows, each one starting where the previous one
// ended.
Result<Dib> read_dib(std::string_view data) {
  if (data.size() < 40) return ico_error("invalid bitmap header");
  const uint32_t header_size = load_le32(data.data());
  const int32_t width = static_cast<int32_t>(load_le32(data.data() + 4));
  // A negative (top-down) height is refused below, so rows here are always bottom-up.
  const int32_t double_height = static_cast<int32_t>(load_le32(data.data() + 8));
  Dib dib;
  dib.bits = load_le16(data.data() + 14);
  const uint32_t compression = load_le32(data.data() + 16);
  uint32_t colours_used = load_le32(data.data() + 32);
  // The header may be longer than 40 bytes; the palette then starts after the whole header.
  if (header_size < 40 || header_size > data.size() || width <= 0 || double_height <= 0 || compression != 0) {
    return ico_error("unsupported bitmap header");
  }
  if (dib.bits != 1 && dib.bits != 4 && dib.bits != 8 && dib.bits != 24 && dib.bits != 32) {
    return ico_error("unsupported bit depth");
  }
  dib.width = static_cast<uint32_t>(width);
  // An odd stored height rounds down: 65 gives 32 colour rows, and 1 gives none.
  dib.height = static_cast<uint32_t>(double_height) / 2;
  // Checked before any stride arithmetic or allocation, at 4 bytes per output pixel.
  if (auto budget = check_decode_budget(dib.width, dib.height, 4); !budget) return std::move(budget).error();
  uint64_t offset = header_size;
  if (dib.bits <= 8) {
    // A count of 0, or one above what the depth can index, means the full table of 2, 16 or 256
    // four-byte entries, stored blue, green, red, unused.
    if (colours_used == 0 || colours_used > (1u << dib.bits)) colours_used = 1u << dib.bits;
    if (!has_bytes(data, offset, uint64_t{colours_used} * 4)) return ico_error("the palette is incomplete");
    dib.palette = data.substr(offset, colours_used * 4);
    offset += uint64_t{colours_used} * 4;
  }
  // Rows are padded to whole 32-bit words. Width 10 at 4 bits is 40 bits, rounded up to 64 bits,
  // which is 8 bytes. At 24 bits it is 240 bits, rounded up to 256 bits, which is 32 bytes.
  dib.colour_stride = ((uint64_t{dib.width} * dib.bits + 31) / 32) * 4;
  // The mask has 1 bit per pixel with the same padding, so width 10 needs 4 bytes per row.
  dib.mask_stride = ((uint64_t{dib.width} + 31) / 32) * 4;
  if (!has_bytes(data, offset, dib.colour_stride * dib.height)) return ico_error("the image data is incomplete");
  dib.colour_rows = data.substr(offset, dib.colour_stride * dib.height);
  offset += dib.colour_stride * dib.height;
  // Some writers leave out the mask of 32-bit entries; those are opaque where it is missing.
  if (has_bytes(data, offset, dib.mask_stride * dib.height)) dib.mask_rows = data.substr(offset, dib.mask_stride * dib.height);
  return dib;
}

// Works in two passes. The first writes colours and a provisional alpha, turning the bottom-up
// rows top-down. The second lets the mask overwrite alpha, unless a mask is absent or a 32-bit
// entry had some non-zero alpha.
Result<DecodedImage> decode_dib(std::string_view data) {
  auto dib = read_dib(data);
  if (!dib) return std::move(dib).error();
  auto image = allocate_image(dib->width, dib->height, PixelLayout::Rgba8);
  if (!image) return image;
  bool any_alpha = false;
  for (uint32_t y = 0; y < dib->height; ++y) {
    // Rows are stored bottom-up.
    const auto* row = reinterpret_cast<const unsigned char*>(dib->colour_rows.data() + (dib->height - 1 - y) * dib->colour_stride);
    uint8_t* out = &image->pixels[static_cast<size_t>(y) * dib->width * 4];
    for (uint32_t x = 0; x < dib->width; ++x, out += 4) {
      const unsigned char* bgr = nullptr;
      if (dib->bits <= 8) {
        // Indexed pixels are packed most significant bits first. At 4 bits per_byte is 2, so x=5
        // reads byte 2 with shift (2-1-1)×4 = 0, which is the low nibble.
        const unsigned per_byte = 8 / dib->bits;
        const unsigned shift = (per_byte - 1 - x % per_byte) * dib->bits;
        const unsigned index = (row[x / per_byte] >> shift) & ((1u << dib->bits) - 1);
        // An index past a short palette skips the pixel, so its four bytes keep what
        // allocate_image put there.
        if (index * 4 >= dib->palette.size()) continue;
        bgr = reinterpret_cast<const unsigned char*>(dib->palette.data() + index * 4);
        out[3] = 255;
      } else {
        // Pixels are stored blue, green, red (then alpha), 3 or 4 bytes each.
        bgr = row + static_cast<size_t>(x) * (dib->bits / 8);
        out[3] = dib->bits == 32 ? bgr[3] : 255;
        // An entry whose alpha bytes are all 0 is treated as having no alpha.
        any_alpha |= dib->bits == 32 && bgr[3] != 0;
      }
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
    }
  }
  // 32-bit entries carry their own alpha; the mask decides only when every alpha is 0.
  if ((dib->bits == 32 && any_alpha) || dib->mask_rows.empty()) return image;
  // In the mask, a set bit means transparent. Bits are read most significant first, with rows
  // bottom-up like the colours. This pass replaces the 255 set above, or the all-zero alpha of a
  // 32-bit entry.
  for (uint32_t y = 0; y < dib->height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(dib->mask_rows.data() + (dib->height - 1 - y) * dib->mask_stride);
    for (uint32_t x = 0; x < dib->width; ++x) {
      // For example, x=10 reads byte 1, bit 7-2 = 5.
      const bool transparent = (row[x / 8] >> (7 - x % 8)) & 1u;
      image->pixels[(static_cast<size_t>(y) * dib->width + x) * 4 + 3] = transparent ? 0 : 255;
    }
  }
  return image;
}

}  // namespace

// Chooses the path by content, not by the directory. The 8-byte PNG signature sends the entry to
// the PNG path, and anything else is read as a headerless bitmap.
Result<DecodedImage> decode_ico(std::string_view bytes) {
  auto entry = pick_entry(bytes);
  if (!entry) return std::move(entry).error();
  const std::string_view data = bytes.substr(entry->offset, entry->size);
  if (data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    // The entry becomes 8-bit RGBA: a grey or paletted PNG within the budget as it is
    // stored could need four times as much after that, so the budget is checked for the
    // converted size from the PNG's own header first.
    if (data.size() < 24) return ico_error("the embedded PNG is incomplete");
    // Offsets 16 and 20 are the big-endian width and height of the IHDR chunk, which the PNG
    // standard places first.
    if (auto budget = check_decode_budget(load_be32(data.data() + 16), load_be32(data.data() + 20), 4); !budget) {
      return std::move(budget).error();
    }
    auto png = decode_png(data);
    if (!png) return png;
    // The PNG may come back grey, 16-bit or RGB; to_rgba8 brings it to the same RGBA form as the
    // bitmap path.
    return to_rgba8(*png);
  }
  return decode_dib(data);
}

}  // namespace trevanquil
