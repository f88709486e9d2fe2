/*
 * Builds byte-exact test images. exif_tiff writes a minimal TIFF block at fixed offsets, and the
 * *_with functions wrap such a block in a JPEG APP1 segment, a PNG eXIf chunk, a WebP EXIF chunk
 * or an HEIF Exif item. The helpers in the unnamed namespace supply byte-order writers, the PNG
 * checksum and box framing.
 */
#include "exif_images.h"

#include <cstdint>

namespace trevanquil::test {
namespace {

// Appends integers to out in the byte order chosen by big_endian. u16 keeps only the low 16 bits
// of its argument, and u32 writes its two halves high first or low first.
struct Writer {
  bool big_endian;
  std::string out;
  void u16(uint32_t v) {
    if (big_endian) {
      out += char(v >> 8 & 0xFF);
      out += char(v & 0xFF);
    } else {
      out += char(v & 0xFF);
      out += char(v >> 8 & 0xFF);
    }
  }
  void u32(uint32_t v) {
    if (big_endian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  }
};

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string be16(uint32_t v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string le32(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)}; }

// Bitwise CRC-32, starting from all ones and inverted at the end. It is the checksum each PNG
// chunk carries over its type and data.
uint32_t crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFF;
  for (const char c : data) {
    crc ^= uint8_t(c);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

std::string png_chunk(const std::string& type, const std::string& data) {
  return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

// The 4-byte big-endian size counts the 8-byte header too, so an empty body gives 8.
std::string box(const std::string& type, const std::string& body) { return be32(uint32_t(8 + body.size())) + type + body; }

}  // namespace

std::string exif_tiff(const std::optional<std::string>& date_time_original, bool big_endian) {
  Writer w{big_endian, big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4)};
  w.u32(8);
  // IFD0 at 8: one entry, the Exif sub-directory pointer.
  w.u16(1);
  w.u16(0x8769);
  w.u16(4);  // LONG
  w.u32(1);
  // 8-byte header + 2-byte count + 12-byte entry + 4-byte next pointer = 26, which is where the
  // Exif directory starts.
  w.u32(26);
  w.u32(0);  // no further IFD
  // Exif IFD at 26.
  const std::string value = date_time_original.value_or("");
  w.u16(date_time_original ? 1 : 0);
  if (date_time_original) {
    w.u16(0x9003);
    w.u16(2);  // ASCII
    w.u32(uint32_t(value.size()));
    // Values of up to 4 bytes sit inside the entry, padded with NULs. Longer ones, such as the
    // 20-byte capture time, go after the directory at 26 + 2 + 12 + 4 = 44.
    if (value.size() <= 4) {
      w.out += value + std::string(4 - value.size(), '\0');
    } else {
      w.u32(26 + 2 + 12 + 4);
    }
  }
  w.u32(0);
  if (value.size() > 4) w.out += value;
  return w.out;
}

std::string jpeg_with(const std::string& tiff) {
  const std::string jfif = std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
  const std::string exif = std::string("Exif\0\0", 6) + tiff;
  // Segment lengths count their own two bytes, so the JFIF segment gives 2 + 14 = 16. be16 keeps
  // only 16 bits, so the TIFF block must fit in 65,527 bytes.
  return std::string("\xFF\xD8\xFF\xE0") + be16(uint32_t(2 + jfif.size())) + jfif + "\xFF\xE1" +
         be16(uint32_t(2 + exif.size())) + exif + "\xFF\xD9";
}

std::string png_with(const std::optional<std::string>& tiff) {
  const std::string header = be32(1) + be32(1) + std::string("\x08\x00\x00\x00\x00", 5);
  // One grey pixel, stored (not compressed) inside a zlib stream.
  const std::string pixels = std::string("\x78\x01\x01\x02\x00\xFD\xFF\x00\x00\x00\x02\x00\x01", 13);
  std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + png_chunk("IHDR", header);
  if (tiff) png += png_chunk("eXIf", *tiff);
  return png + png_chunk("IDAT", pixels) + png_chunk("IEND", "");
}

std::string webp_with(const std::string& tiff) {
  // VP8X with the EXIF flag; canvas 1 x 1.
  const std::string vp8x = std::string("\x08\0\0\0", 4) + std::string(6, '\0');
  std::string chunks = "VP8X" + le32(uint32_t(vp8x.size())) + vp8x + "EXIF" + le32(uint32_t(tiff.size())) + tiff;
  // RIFF chunks start on even offsets, so an odd EXIF size gets one pad byte. Its size field
  // leaves that byte out, but the RIFF size includes it.
  if (tiff.size() % 2) chunks += '\0';
  return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WEBP" + chunks;
}

std::string heif_with(const std::string& tiff) {
  const std::string ftyp = box("ftyp", "heic" + be32(0) + "mif1heic");
  const std::string infe = box("infe", std::string("\x02\0\0\0", 4) + be16(1) + be16(0) + "Exif" + std::string(1, '\0'));
  const std::string iinf = box("iinf", std::string(4, '\0') + be16(1) + infe);
  // The leading 6 equals the length of the "Exif\0\0" prefix that sits before the TIFF bytes.
  const std::string item = be32(6) + std::string("Exif\0\0", 6) + tiff;
  // iloc version 0: offsets and lengths of 4 bytes, no base offset.
  const auto iloc_for = [&](uint32_t offset) {
    return box("iloc", std::string(4, '\0') + std::string("\x44\x00", 2) + be16(1) + be16(1) + be16(0) + be16(1) +
                           be32(offset) + be32(uint32_t(item.size())));
  };
  const std::string hdlr = box("hdlr", std::string(8, '\0') + "pict" + std::string(13, '\0'));
  // The iloc size does not depend on the offset, so a placeholder of 0 can size the meta box: 8 +
  // 4 + 33 (hdlr) + 35 (iinf) + 30 (iloc) = 110. Adding the 24-byte ftyp and the 8-byte mdat
  // header puts the item at byte 142.
  const size_t meta_size = 8 + 4 + hdlr.size() + iinf.size() + iloc_for(0).size();
  const uint32_t item_offset = uint32_t(ftyp.size() + meta_size + 8);
  const std::string meta = box("meta", std::string(4, '\0') + hdlr + iinf + iloc_for(item_offset));
  return ftyp + meta + box("mdat", item);
}

}  // namespace trevanquil::test
