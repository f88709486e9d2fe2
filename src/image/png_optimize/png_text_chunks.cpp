#include "image/png_optimize/png_text_chunks.h"

#include "image/png_optimize/png_deflate.h"

namespace trevanquil::png {
namespace {

// Text and profiles are small; a stream that claims more is left alone.
constexpr uint64_t MAX_INFLATED_BYTES = uint64_t{64} << 20;

// Where the zlib stream of a compressed chunk starts, or npos when it is not compressed.
size_t stream_offset(const Chunk& chunk) {
  const std::string& data = chunk.data;
  const size_t keyword_end = data.find('\0');
  if (keyword_end == std::string::npos) return std::string::npos;
  if (chunk.type == "zTXt" || chunk.type == "iCCP") {
    // keyword, 0, method 0, stream
    if (keyword_end + 1 >= data.size() || data[keyword_end + 1] != 0) return std::string::npos;
    return keyword_end + 2;
  }
  if (chunk.type == "iTXt") {
    // keyword, 0, flag 1, method 0, language, 0, translated keyword, 0, stream
    if (keyword_end + 2 >= data.size() || data[keyword_end + 1] != 1 || data[keyword_end + 2] != 0) {
      return std::string::npos;
    }
    const size_t language_end = data.find('\0', keyword_end + 3);
    if (language_end == std::string::npos) return std::string::npos;
    const size_t translated_end = data.find('\0', language_end + 1);
    return translated_end == std::string::npos ? std::string::npos : translated_end + 1;
  }
  return std::string::npos;
}

}  // namespace

void recompress_text_chunks(std::vector<Chunk>& chunks, int level) {
  for (Chunk& chunk : chunks) {
    const size_t offset = stream_offset(chunk);
    if (offset == std::string::npos) continue;
    const std::string_view stream = std::string_view(chunk.data).substr(offset);
    auto inflated = inflate_whole(stream, MAX_INFLATED_BYTES);
    if (!inflated) continue;
    std::string recompressed = zlib_compress(*inflated, level);
    if (recompressed.size() < stream.size()) chunk.data = chunk.data.substr(0, offset) + recompressed;
  }
}

}  // namespace trevanquil::png
