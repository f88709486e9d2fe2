/*
 * Locates the TIFF-structured Exif bytes inside an image held in memory and returns views into the
 * caller's data, not copies. find_exif_block picks the container from its leading bytes and hands
 * off to one walker per format: JPEG marker segments, PNG chunks, WebP RIFF chunks, or HEIF boxes.
 * The HEIF path finds the top-level meta box, reads iinf for the Exif item's id, then iloc for
 * where that item's bytes lie in the file. Every read is preceded by a fits check, so a damaged
 * length ends the walk or yields an error instead of reading past the end.
 */
#include "lib/exif_block.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>

namespace trevanquil {
namespace {

// Big-endian 16-bit read; the caller must already have checked that two bytes exist at `at`.
uint32_t be16(std::string_view d, size_t at) { return uint32_t(uint8_t(d[at])) << 8 | uint8_t(d[at + 1]); }
uint32_t be32(std::string_view d, size_t at) { return be16(d, at) << 16 | be16(d, at + 2); }
// Little-endian 32-bit read, used for WebP's RIFF chunk lengths.
uint32_t le32(std::string_view d, size_t at) {
  return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 | uint32_t(uint8_t(d[at + 2])) << 16 |
         uint32_t(uint8_t(d[at + 3])) << 24;
}
// Reads `size` bytes (0 to 8) as one big-endian number; size 0 gives 0, which is how an absent
// iloc field reads. Example: bytes 01 02 with size 2 give 258.
uint64_t be_n(std::string_view d, size_t at, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | uint8_t(d[at + i]);
  return value;
}
// Checks `at <= size` first and then compares length with `size - at`, so a huge length cannot
// wrap around in an addition. Example: size 10, at 8, length 3 fails since 3 > 2.
bool fits(std::string_view d, uint64_t at, uint64_t length) { return at <= d.size() && length <= d.size() - at; }

Error not_found(std::string_view container) { return make_error(fmt::format("No Exif data found in {}", container)); }

// The explicit length keeps both NUL bytes, which the literal alone would drop.
constexpr std::string_view EXIF_PREFIX("Exif\0\0", 6);

// Starts at 2 to skip the FF D8 start marker already matched by the caller.
Result<ExifBlock> jpeg_block(std::string_view d) {
  size_t at = 2;
  while (fits(d, at, 2)) {
    if (uint8_t(d[at]) != 0xFF) return make_error("Invalid JPEG marker");
    const uint8_t marker = uint8_t(d[at + 1]);
    // A run of FF bytes before a marker is padding, so the walk steps one byte and reads again.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    // TEM, RST0 to RST7 and SOI are standalone markers with no length field after them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    // The walk stops at end of image or start of scan, and the block is then reported as not
    // found.
    if (marker == 0xD9 || marker == 0xDA) break;                          // end, or image data
    // Too few bytes for a length field counts as the end of the file, not as damage.
    if (!fits(d, at, 2)) break;
    // The length counts its own two bytes, so below 2 is broken and the payload is length minus 2.
    // Example: length 0x0010 gives a 14-byte payload.
    const uint32_t length = be16(d, at);
    if (length < 2 || !fits(d, at, length)) return make_error("Truncated JPEG segment");
    const std::string_view payload = d.substr(at + 2, length - 2);
    // Only an APP1 segment whose payload starts with the six-byte prefix counts; any other APP1 is
    // skipped.
    if (marker == 0xE1 && payload.starts_with(EXIF_PREFIX)) return ExifBlock{"JPEG", payload.substr(6)};
    at += length;
  }
  return not_found("JPEG");
}

// Starts after the 8-byte PNG signature; each chunk is a 4-byte length, a 4-byte type, the data
// and a 4-byte CRC.
Result<ExifBlock> png_block(std::string_view d) {
  size_t at = 8;
  while (fits(d, at, 8)) {
    const uint32_t length = be32(d, at);
    const std::string_view type = d.substr(at + 4, 4);
    // The extra 4 covers the CRC; widening to 64 bits keeps a length near 2^32 from overflowing.
    if (!fits(d, at + 8, uint64_t{length} + 4)) return make_error("Truncated PNG chunk");
    if (type == "eXIf") return ExifBlock{"PNG", d.substr(at + 8, length)};
    if (type == "IEND") break;
    // 12 covers the length, type and CRC fields. Example: length 13 advances 25 bytes.
    at += 12 + size_t{length};
  }
  return not_found("PNG");
}

// Starts after the 12-byte RIFF header; each chunk is a 4-byte type then a little-endian 32-bit
// length.
Result<ExifBlock> webp_block(std::string_view d) {
  size_t at = 12;
  while (fits(d, at, 8)) {
    const std::string_view type = d.substr(at, 4);
    const uint32_t length = le32(d, at + 4);
    if (!fits(d, at + 8, length)) return make_error("Truncated WebP chunk");
    std::string_view payload = d.substr(at + 8, length);
    if (type == "EXIF") {
      // Some writers keep the JPEG-style prefix.
      if (payload.starts_with(EXIF_PREFIX)) payload.remove_prefix(6);
      return ExifBlock{"WebP", payload};
    }
    // Chunk data is padded to an even size, so an odd length skips one more byte. Example: length
    // 5 advances 8 + 5 + 1 = 14.
    at += 8 + size_t{length} + (length & 1);
  }
  return not_found("WebP");
}

// ---- HEIF: the Exif item of the meta box, located through iinf and iloc ----

struct Box {
  std::string_view type;
  std::string_view body;  // after the header
  size_t body_offset = 0; // of the body within the data
};

// The boxes directly inside `d` from `at`, offsets relative to `base`.
std::optional<Box> next_box(std::string_view d, size_t& at) {
  // Reads one box header at `at` and, on success, moves `at` past the whole box; nullopt ends any
  // loop over boxes, whether at the end of data or on a bad size.
  if (!fits(d, at, 8)) return std::nullopt;
  uint64_t size = be32(d, at);
  size_t header = 8;
  // A size of 1 means a 64-bit size follows the type, making the header 16 bytes.
  if (size == 1) {
    if (!fits(d, at, 16)) return std::nullopt;
    size = be_n(d, at + 8, 8);
    header = 16;
  } else if (size == 0) {
    // A size of 0 means the box runs to the end of `d`.
    size = d.size() - at;
  }
  // A size smaller than its own header, or reaching past the data, rejects the box.
  if (size < header || !fits(d, at, size)) return std::nullopt;
  Box box{d.substr(at + 4, 4), d.substr(at + header, size - header), at + header};
  at += size;
  return box;
}

// `skip` lets the search start past a full box's 4 bytes of version and flags, as heif_block does
// for meta.
std::optional<Box> find_child(std::string_view body, std::string_view type, size_t skip = 0) {
  size_t at = skip;
  while (auto box = next_box(body, at)) {
    if (box->type == type) return box;
  }
  return std::nullopt;
}

bool is_heif_brand(std::string_view brand) {
  for (const std::string_view known : {"mif1", "msf1", "heic", "heix", "heim", "heis", "hevc", "hevx", "avif", "avis"}) {
    if (brand == known) return true;
  }
  return false;
}

// Only the first box is examined: it must be ftyp with at least a major brand and minor version (8
// bytes); the major brand and then each 4-byte compatible brand from offset 8 are matched against
// the list.
bool is_heif(std::string_view d) {
  size_t at = 0;
  const auto ftyp = next_box(d, at);
  if (!ftyp || ftyp->type != "ftyp" || ftyp->body.size() < 8) return false;
  if (is_heif_brand(ftyp->body.substr(0, 4))) return true;
  for (size_t i = 8; i + 4 <= ftyp->body.size(); i += 4) {
    if (is_heif_brand(ftyp->body.substr(i, 4))) return true;
  }
  return false;
}

// The iinf body starts with 4 bytes of version and flags and an entry count of 2 bytes in version
// 0 or 4 otherwise, so entries begin at 6 or 8; the answer is the id of the first infe whose item
// type is "Exif".
std::optional<uint32_t> exif_item_id(std::string_view iinf) {
  if (iinf.size() < 6) return std::nullopt;
  const uint8_t version = uint8_t(iinf[0]);
  size_t at = version == 0 ? 6 : 8;
  while (auto infe = next_box(iinf, at)) {
    // Other boxes and short ones are skipped; next_box has already moved `at` past them.
    if (infe->type != "infe" || infe->body.size() < 4) continue;
    const std::string_view b = infe->body;
    const uint8_t infe_version = uint8_t(b[0]);
    // Versions 0 and 1 of infe carry no item type, so they cannot name an Exif item.
    if (infe_version < 2) continue;
    // Version 2 has 16-bit item ids, later versions 32-bit; a 2-byte protection index and then the
    // 4-byte item type follow the id.
    const size_t id_size = infe_version == 2 ? 2 : 4;
    if (!fits(b, 4, id_size + 2 + 4)) continue;
    const uint32_t id = static_cast<uint32_t>(be_n(b, 4, id_size));
    // Example: a version 2 entry reads its id from bytes 4 and 5 and compares bytes 8 to 11 with
    // "Exif".
    if (b.substr(4 + id_size + 2, 4) == "Exif") return id;
  }
  return std::nullopt;
}

// The item's bytes when stored as one extent of the file; nullopt otherwise.
Result<std::optional<std::string_view>> item_data(std::string_view d, std::string_view iloc, uint32_t item) {
  // Errors are kept for a damaged iloc; an item that exists but is not one plain extent of the
  // file gives nullopt instead.
  const auto damaged = [] { return make_error("Broken HEIF item location box"); };
  if (iloc.size() < 6) return damaged();
  const uint8_t version = uint8_t(iloc[0]);
  // Byte 4 holds offset_size and length_size as nibbles, byte 5 base_offset_size and, from version
  // 1, index_size; each is a byte count, 0 meaning the field is absent.
  const size_t offset_size = uint8_t(iloc[4]) >> 4, length_size = uint8_t(iloc[4]) & 15;
  const size_t base_size = uint8_t(iloc[5]) >> 4, index_size = version >= 1 ? uint8_t(iloc[5]) & 15 : 0;
  size_t at = 6;
  // Versions 0 and 1 use 16-bit item counts and ids, version 2 uses 32-bit ones.
  const size_t count_size = version < 2 ? 2 : 4;
  if (!fits(iloc, at, count_size)) return damaged();
  const uint64_t count = be_n(iloc, at, count_size);
  at += count_size;
  for (uint64_t i = 0; i < count; ++i) {
    const size_t id_size = version < 2 ? 2 : 4;
    if (!fits(iloc, at, id_size)) return damaged();
    const uint64_t id = be_n(iloc, at, id_size);
    at += id_size;
    uint32_t method = 0;
    if (version >= 1) {
      if (!fits(iloc, at, 2)) return damaged();
      // The low four bits are the construction method; 0 means offsets point into the file itself.
      method = be16(iloc, at) & 15;
      at += 2;
    }
    if (!fits(iloc, at, 2 + base_size + 2)) return damaged();
    at += 2;  // data reference index
    const uint64_t base = be_n(iloc, at, base_size);
    at += base_size;
    const uint32_t extents = be16(iloc, at);
    at += 2;
    const size_t extent_size = index_size + offset_size + length_size;
    // The whole extent list is bounds-checked first, so skipping it further down stays inside
    // iloc.
    if (!fits(iloc, at, uint64_t{extents} * extent_size)) return damaged();
    if (id == item) {
      // Other construction methods and multi-extent items are not assembled; the caller reports
      // them as not found.
      if (method != 0 || extents != 1) return std::optional<std::string_view>();
      // The item's base offset is added to the first extent's offset. Example: base 1000, extent
      // offset 24, length 500 give file bytes 1024 to 1523.
      const uint64_t offset = base + be_n(iloc, at + index_size, offset_size);
      const uint64_t length = be_n(iloc, at + index_size + offset_size, length_size);
      if (!fits(d, offset, length)) return make_error("HEIF Exif item lies outside the file");
      return std::optional<std::string_view>(d.substr(offset, length));
    }
    // Entries for other items are stepped over whole.
    at += extents * extent_size;
  }
  // An iloc with no entry for the item also gives nullopt.
  return std::optional<std::string_view>();
}

// Scans only top-level boxes; when there are several meta boxes the last one wins.
Result<ExifBlock> heif_block(std::string_view d) {
  size_t at = 0;
  std::optional<Box> meta;
  while (auto box = next_box(d, at)) {
    if (box->type == "meta") meta = box;
  }
  // meta is a full box, so its children start after 4 bytes of version and flags.
  if (!meta || meta->body.size() < 4) return not_found("HEIF");
  const auto iinf = find_child(meta->body, "iinf", 4);
  const auto iloc = find_child(meta->body, "iloc", 4);
  if (!iinf || !iloc) return not_found("HEIF");
  const auto item = exif_item_id(iinf->body);
  if (!item) return not_found("HEIF");
  auto data = item_data(d, iloc->body, *item);
  // A damaged iloc is passed on as that error rather than as not found.
  if (!data.ok()) return std::move(data).error();
  if (!*data || (*data)->size() < 4) return not_found("HEIF");
  // The item begins with the offset of the TIFF header within the rest.
  const uint32_t header_offset = be32(**data, 0);
  if (!fits(**data, 4, header_offset)) return make_error("HEIF Exif item is truncated");
  // Example: an item starting 00 00 00 06 followed by six prefix bytes yields the data from item
  // byte 10 onward.
  return ExifBlock{"HEIF", (*data)->substr(4 + size_t{header_offset})};
}

}  // namespace

// A TIFF file is itself the Exif structure, so it is returned whole; "II*\0" marks little-endian
// and "MM\0*" big-endian order. HEIF is tried last since it needs a box parse.
Result<ExifBlock> find_exif_block(std::string_view d) {
  if (d.starts_with(std::string_view("II*\0", 4)) || d.starts_with(std::string_view("MM\0*", 4))) {
    return ExifBlock{"TIFF", d};
  }
  if (d.starts_with("\xFF\xD8")) return jpeg_block(d);
  if (d.starts_with("\x89PNG\r\n\x1A\n")) return png_block(d);
  // The size check keeps the substr at offset 8 in range for short files.
  if (d.size() >= 12 && d.starts_with("RIFF") && d.substr(8, 4) == "WEBP") return webp_block(d);
  if (is_heif(d)) return heif_block(d);
  return make_error("Unknown image format");
}

}  // namespace trevanquil
