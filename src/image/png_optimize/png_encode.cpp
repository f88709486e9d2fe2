#include "image/png_optimize/png_encode.h"

#include <algorithm>

#include "image/png_optimize/png_structure.h"

namespace trevanquil::png {
namespace {

constexpr size_t MAX_IDAT_BYTES = 0x7fffffff;

// Places the rewritten colour chunks. sBIT stays where it stood. When the input had a
// PLTE, PLTE, tRNS, bKGD and hIST stay where theirs stood; a palette the input lacked goes
// with its tRNS and bKGD right before the image data, which keeps every chunk that must
// precede PLTE (sBIT, gAMA, cHRM, iCCP, sRGB) in front of it.
class ColourChunkWriter {
 public:
  ColourChunkWriter(const ColourChunks& colour, bool input_has_plte, std::vector<Chunk>& out)
      : colour_(colour), input_has_plte_(input_has_plte), out_(out) {}

  void at_input_chunk(const std::string& type) {
    if (type == "sBIT" || input_has_plte_) emit(type, slot(type));
  }

  void before_image_data() {
    for (const char* type : {"sBIT", "PLTE", "tRNS", "bKGD", "hIST"}) emit(type, slot(type));
  }

 private:
  const std::optional<std::string>& slot(const std::string& type) const {
    if (type == "PLTE") return colour_.plte;
    if (type == "tRNS") return colour_.trns;
    if (type == "bKGD") return colour_.bkgd;
    if (type == "sBIT") return colour_.sbit;
    return colour_.hist;
  }

  void emit(const std::string& type, const std::optional<std::string>& data) {
    if (std::find(done_.begin(), done_.end(), type) != done_.end()) return;
    done_.push_back(type);
    if (data) out_.push_back(Chunk{type, *data});
  }

  const ColourChunks& colour_;
  const bool input_has_plte_;
  std::vector<Chunk>& out_;
  std::vector<std::string> done_;
};

}  // namespace

std::vector<Chunk> assemble_chunks(const std::vector<Chunk>& input, const Image& image,
                                   const std::string& image_stream) {
  std::vector<Chunk> out;
  out.push_back(Chunk{"IHDR", header_data(image.header)});
  const bool input_has_plte =
      std::any_of(input.begin(), input.end(), [](const Chunk& chunk) { return chunk.type == "PLTE"; });
  ColourChunkWriter colour(image.colour, input_has_plte, out);
  bool image_data_written = false;
  for (const Chunk& chunk : input) {
    if (chunk.type == "IHDR") continue;
    if (chunk.type == "IDAT") {
      if (image_data_written) continue;
      image_data_written = true;
      if (image.colour_rewritten) colour.before_image_data();
      for (size_t offset = 0; offset == 0 || offset < image_stream.size(); offset += MAX_IDAT_BYTES) {
        out.push_back(Chunk{"IDAT", image_stream.substr(offset, MAX_IDAT_BYTES)});
      }
      continue;
    }
    if (image.colour_rewritten && is_colour_chunk(chunk.type)) {
      colour.at_input_chunk(chunk.type);
      continue;
    }
    out.push_back(chunk);
  }
  return out;
}

}  // namespace trevanquil::png
