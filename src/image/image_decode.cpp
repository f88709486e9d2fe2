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
    {"jpeg", decode_jpeg},
    {"jpg", decode_jpeg},
    {"png", decode_png},
};

constexpr bool decoders_are_sorted() {
  return std::is_sorted(std::begin(DECODERS), std::end(DECODERS),
                        [](const DecoderEntry& a, const DecoderEntry& b) { return a.extension < b.extension; });
}
static_assert(decoders_are_sorted(), "DECODERS must stay in byte order");

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

Result<DecodedImage> decode_image_bytes(std::string_view bytes, std::string_view extension) {
  const std::string key = ascii_lower(extension);
  const auto found = std::lower_bound(std::begin(DECODERS), std::end(DECODERS), key,
                                      [](const DecoderEntry& entry, const std::string& name) { return entry.extension < name; });
  if (found == std::end(DECODERS) || found->extension != key) return make_error("The image format could not be determined");
  return found->decode(bytes);
}

}  // namespace trevanquil
