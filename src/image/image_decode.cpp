/*
 * Chooses an image decoder from a file name extension through a constant table kept in byte order,
 * so a lookup is a binary search on the ASCII-lower-cased extension. decode_image_bytes and
 * has_image_decoder share that lookup, so an extension is reported as supported exactly when
 * decoding would find a decoder.
 */
#include "image/image_decode.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

using Decoder = Result<DecodedImage> (*)(std::string_view);

struct DecoderEntry {
  std::string_view extension;
  Decoder decode;
};

// Sorted by extension.
constexpr DecoderEntry DECODERS[] = {
    {"bmp", decode_bmp},
    {"dds", decode_dds},
    {"exr", decode_exr},
    {"farbfeld", decode_farbfeld},
    {"gif", decode_gif},
    {"hdr", decode_hdr},
    {"ico", decode_ico},
    {"jpeg", decode_jpeg},
    {"jpg", decode_jpeg},
    {"png", decode_png},
    {"pnm", decode_pnm},
    {"qoi", decode_qoi},
    {"tga", decode_tga},
    {"tif", decode_tiff},
    {"tiff", decode_tiff},
    {"webp", decode_webp},
};

constexpr bool decoders_are_sorted() {
  return std::is_sorted(std::begin(DECODERS), std::end(DECODERS),
                        [](const DecoderEntry& a, const DecoderEntry& b) { return a.extension < b.extension; });
}
// find_decoder's lower_bound relies on this order, so a misplaced entry stops compilation instead
// of becoming unreachable.
static_assert(decoders_are_sorted(), "DECODERS must stay in byte order");

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only A to Z change, and every other byte, including non-ASCII ones, stays as it is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

const DecoderEntry* find_decoder(std::string_view extension) {
  const std::string key = ascii_lower(extension);
  const auto found = std::lower_bound(std::begin(DECODERS), std::end(DECODERS), key,
                                      [](const DecoderEntry& entry, const std::string& name) { return entry.extension < name; });
  // lower_bound gives the first entry not below the key, so equality must still be tested: "tiffx"
  // lands on "webp" and yields null.
  return found == std::end(DECODERS) || found->extension != key ? nullptr : found;
}

}  // namespace

Result<DecodedImage> decode_image_bytes(std::string_view bytes, std::string_view extension) {
  const DecoderEntry* decoder = find_decoder(extension);
  if (!decoder) return make_error("The image format could not be determined");
  return decoder->decode(bytes);
}

bool has_image_decoder(std::string_view extension) { return find_decoder(extension) != nullptr; }

}  // namespace trevanquil
