// DirectDraw Surface files: the top mipmap level of a 2D texture, as 8-bit RGBA. Read
// are the block-compressed BC1, BC2 and BC3 (DXT1, DXT3, DXT5; also behind a DX10
// header) and uncompressed 24- or 32-bit pixels described by channel masks.
#include <bit>
#include <cstring>

#include "image/codecs/byte_reader.h"
#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

// The pixel data starts here: 4 bytes of "DDS " plus the 124-byte header that read_header checks
// for. A DX10 header adds 20 more bytes.
constexpr size_t HEADER_END = 128;
// These are bits of the pixel-format flags word read at offset 80. They say that an alpha mask is
// present, that a four-character code names the encoding, and that RGB masks are valid.
constexpr uint32_t PIXEL_ALPHA = 0x1, PIXEL_FOURCC = 0x4, PIXEL_RGB = 0x40;

Error dds_error(const char* what) { return make_error(std::string("Format error decoding DDS: ") + what); }

enum class Encoding { Bc1, Bc2, Bc3, Masked };

// Holds what read_header learns and the two decoders need: the size, the encoding, and for Masked
// the bits per pixel and channel masks. data_offset is where pixel data begins, moved past a DX10
// header when there is one.
struct Surface {
  uint32_t width = 0;
  uint32_t height = 0;
  Encoding encoding = Encoding::Masked;
  uint32_t bit_count = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  size_t data_offset = HEADER_END;
};

// Packs a four-letter code the way it is stored in the file, so it compares equal to load_le32 of
// the header field.
uint32_t fourcc(const char (&text)[5]) { return load_le32(text); }

// Block formats return as soon as the code is known, so bit count and masks stay unset for them.
// An unknown code or DXGI value fails rather than falling back.
Result<Surface> read_header(std::string_view bytes) {
  if (bytes.size() < HEADER_END || bytes.substr(0, 4) != "DDS " || load_le32(bytes.data() + 4) != 124) {
    return dds_error("invalid header");
  }
  Surface surface;
  surface.height = load_le32(bytes.data() + 12);
  surface.width = load_le32(bytes.data() + 16);
  const uint32_t flags = load_le32(bytes.data() + 80);
  const uint32_t code = load_le32(bytes.data() + 84);
  if (flags & PIXEL_FOURCC) {
    if (code == fourcc("DXT1")) surface.encoding = Encoding::Bc1;
    else if (code == fourcc("DXT2") || code == fourcc("DXT3")) surface.encoding = Encoding::Bc2;
    else if (code == fourcc("DXT4") || code == fourcc("DXT5")) surface.encoding = Encoding::Bc3;
    else if (code == fourcc("DX10")) {
      if (bytes.size() < HEADER_END + 20) return dds_error("invalid header");
      surface.data_offset = HEADER_END + 20;
      // The DXGI value opens the 20-byte DX10 header. Each pair of values shown maps either to one
      // block encoding or to one byte order of 32-bit masks.
      switch (load_le32(bytes.data() + HEADER_END)) {
        case 71: case 72: surface.encoding = Encoding::Bc1; break;
        case 74: case 75: surface.encoding = Encoding::Bc2; break;
        case 77: case 78: surface.encoding = Encoding::Bc3; break;
        case 28: case 29:
          surface.bit_count = 32;
          // Red is in the lowest byte and alpha in the highest. Values 87 and 91 below swap red
          // and blue.
          surface.masks[0] = 0xFF, surface.masks[1] = 0xFF00, surface.masks[2] = 0xFF0000, surface.masks[3] = 0xFF000000;
          break;
        case 87: case 91:
          surface.bit_count = 32;
          surface.masks[0] = 0xFF0000, surface.masks[1] = 0xFF00, surface.masks[2] = 0xFF, surface.masks[3] = 0xFF000000;
          break;
        default: return dds_error("unsupported DXGI format");
      }
    } else {
      return dds_error("unsupported compression");
    }
    return surface;
  }
  // Without a four-character code, only mask-described RGB at 24 or 32 bits per pixel is accepted.
  if (!(flags & PIXEL_RGB)) return dds_error("unsupported pixel format");
  surface.bit_count = load_le32(bytes.data() + 88);
  if (surface.bit_count != 24 && surface.bit_count != 32) return dds_error("unsupported bit count");
  for (int i = 0; i < 3; ++i) surface.masks[i] = load_le32(bytes.data() + 92 + 4 * i);
  // With no alpha flag the mask stays 0, and masked_channel then yields 255, so such files decode
  // opaque.
  surface.masks[3] = (flags & PIXEL_ALPHA) ? load_le32(bytes.data() + 104) : 0;
  return surface;
}

// Scales the masked bits to 0..255 with rounding. For example, mask 0x3FF00000 gives shift 20 and
// max 1023, and a field of 512 becomes (512*255+511)/1023 = 128. An 8-bit field comes back
// unchanged, and a zero mask returns `missing`.
uint8_t masked_channel(uint32_t pixel, uint32_t mask, uint8_t missing) {
  if (mask == 0) return missing;
  const unsigned shift = static_cast<unsigned>(std::countr_zero(mask));
  const uint32_t max = mask >> shift;
  return static_cast<uint8_t>((((pixel & mask) >> shift) * 255u + max / 2) / max);
}

// Widens 5-6-5 colour to 8 bits by scaling: red 31 becomes 255, and red 16 becomes 4080/31 = 131.
void expand565(uint16_t colour, uint8_t* rgb) {
  rgb[0] = static_cast<uint8_t>(((colour >> 11) & 31) * 255 / 31);
  rgb[1] = static_cast<uint8_t>(((colour >> 5) & 63) * 255 / 63);
  rgb[2] = static_cast<uint8_t>((colour & 31) * 255 / 31);
}

// Decodes one 8-byte colour block into a 4x4 RGBA tile; `opaque_only` for BC2 and BC3.
void colour_block(const char* block, bool opaque_only, uint8_t tile[16][4]) {
  // Comparing the endpoints as 16-bit numbers picks the mode. c0 > c1 gives four opaque colours;
  // otherwise BC1 gets three colours plus transparent black. BC2 and BC3 always use the
  // four-colour mode.
  const uint16_t c0 = load_le16(block), c1 = load_le16(block + 2);
  uint8_t palette[4][4] = {};
  expand565(c0, palette[0]);
  expand565(c1, palette[1]);
  palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
  for (int c = 0; c < 3; ++c) {
    if (c0 > c1 || opaque_only) {
      palette[2][c] = static_cast<uint8_t>((2 * palette[0][c] + palette[1][c] + 1) / 3);
      palette[3][c] = static_cast<uint8_t>((palette[0][c] + 2 * palette[1][c] + 1) / 3);
    } else {
      palette[2][c] = static_cast<uint8_t>((palette[0][c] + palette[1][c] + 1) / 2);
      palette[3][c] = 0;
    }
  }
  if (!(c0 > c1 || opaque_only)) palette[3][3] = 0;
  // Each pixel has two index bits, with pixel 0 in the lowest bits and the 16 pixels in row order
  // across the tile.
  const uint32_t indices = load_le32(block + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(tile[i], palette[(indices >> (2 * i)) & 3], 4);
}

// BC2 alpha uses 4 bits per pixel, low nibble first, each scaled by 17 so that 15 becomes 255. It
// overwrites the 255 that colour_block set.
void explicit_alpha(const char* block, uint8_t tile[16][4]) {
  for (int i = 0; i < 16; ++i) {
    const unsigned nibble = (static_cast<unsigned char>(block[i / 2]) >> (4 * (i % 2))) & 15;
    tile[i][3] = static_cast<uint8_t>(nibble * 17);
  }
}

// For BC3 alpha with a0 > a1, there are six levels between the endpoints: a0 255 and a1 0 give
// level 2 = (6*255+3)/7 = 219. Otherwise there are four levels between them plus 0 and 255. The
// next 6 bytes hold 16 three-bit indices, read little-endian as one 48-bit number.
void interpolated_alpha(const char* block, uint8_t tile[16][4]) {
  const unsigned a0 = static_cast<unsigned char>(block[0]), a1 = static_cast<unsigned char>(block[1]);
  unsigned levels[8] = {a0, a1};
  for (unsigned i = 1; i < 7; ++i) {
    if (a0 > a1) levels[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  }
  if (a0 <= a1) {
    for (unsigned i = 1; i < 5; ++i) levels[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    levels[6] = 0;
    levels[7] = 255;
  }
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t{static_cast<unsigned char>(block[2 + i])} << (8 * i);
  for (int i = 0; i < 16; ++i) tile[i][3] = static_cast<uint8_t>(levels[(bits >> (3 * i)) & 7]);
}

Status decode_blocks(std::string_view data, const Surface& surface, DecodedImage& image) {
  // The size is rounded up to whole 4x4 blocks, so a 5x3 image needs 2x1 blocks. The whole run of
  // blocks must be present before any block is decoded.
  const uint64_t blocks_x = (uint64_t{surface.width} + 3) / 4, blocks_y = (uint64_t{surface.height} + 3) / 4;
  const size_t block_size = surface.encoding == Encoding::Bc1 ? 8 : 16;
  if (!has_bytes(data, 0, blocks_x * blocks_y * block_size)) return dds_error("the image data is incomplete");
  for (uint64_t by = 0; by < blocks_y; ++by) {
    for (uint64_t bx = 0; bx < blocks_x; ++bx) {
      const char* block = data.data() + (by * blocks_x + bx) * block_size;
      uint8_t tile[16][4];
      // The colour half is always the last 8 bytes of a block, because in BC2 and BC3 the alpha
      // half comes first.
      colour_block(block + block_size - 8, surface.encoding != Encoding::Bc1, tile);
      if (surface.encoding == Encoding::Bc2) explicit_alpha(block, tile);
      if (surface.encoding == Encoding::Bc3) interpolated_alpha(block, tile);
      for (int i = 0; i < 16; ++i) {
        const uint64_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Tile pixels past the right or bottom edge of the image are dropped.
        if (x < surface.width && y < surface.height) std::memcpy(&image.pixels[(y * surface.width + x) * 4], tile[i], 4);
      }
    }
  }
  return {};
}

Status decode_masked(std::string_view data, const Surface& surface, DecodedImage& image) {
  // pixel_bytes is 3 or 4. A 24-bit pixel is copied into the low bytes of a zeroed word before
  // masking.
  const size_t pixel_bytes = surface.bit_count / 8;
  const uint64_t count = uint64_t{surface.width} * surface.height;
  if (!has_bytes(data, 0, count * pixel_bytes)) return dds_error("the image data is incomplete");
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, data.data() + i * pixel_bytes, pixel_bytes);
    uint8_t* out = &image.pixels[i * 4];
    // A channel with no mask reads 0, except alpha, which reads 255.
    for (int c = 0; c < 4; ++c) out[c] = masked_channel(pixel, surface.masks[c], c == 3 ? 255 : 0);
  }
  return {};
}

}  // namespace

Result<DecodedImage> decode_dds(std::string_view bytes) {
  auto surface = read_header(bytes);
  if (!surface) return std::move(surface).error();
  auto image = allocate_image(surface->width, surface->height, PixelLayout::Rgba8);
  if (!image) return image;
  // data_offset is 128 or 148, and both lie within bytes because read_header checked the length.
  const std::string_view data = bytes.substr(surface->data_offset);
  const Status decoded = surface->encoding == Encoding::Masked ? decode_masked(data, *surface, *image)
                                                                : decode_blocks(data, *surface, *image);
  if (!decoded) return decoded.error();
  return image;
}

}  // namespace trevanquil
