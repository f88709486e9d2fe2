#include "image/png_optimize/png_structure.h"

namespace trevanquil::png {
namespace {

std::optional<std::string>* colour_slot(ColourChunks& colour, std::string_view type) {
  if (type == "PLTE") return &colour.plte;
  if (type == "tRNS") return &colour.trns;
  if (type == "bKGD") return &colour.bkgd;
  if (type == "sBIT") return &colour.sbit;
  if (type == "hIST") return &colour.hist;
  return nullptr;
}

}  // namespace

bool is_colour_chunk(std::string_view type) {
  ColourChunks unused;
  return colour_slot(unused, type) != nullptr;
}

Result<PngLayout> read_layout(std::string_view file, uint64_t max_raw_bytes) {
  auto chunks = read_chunks(file);
  if (!chunks) return std::move(chunks).error();
  PngLayout layout;
  layout.chunks = std::move(*chunks);
  if (layout.chunks.front().type != "IHDR") return make_error("The file does not start with an IHDR chunk");
  auto header = parse_header(layout.chunks.front().data, max_raw_bytes);
  if (!header) return std::move(header).error();
  layout.header = *header;

  enum { BEFORE, INSIDE, AFTER } idat_run = BEFORE;
  for (size_t i = 1; i < layout.chunks.size(); ++i) {
    const Chunk& chunk = layout.chunks[i];
    const std::string& type = chunk.type;
    if (type == "IDAT") {
      if (idat_run == AFTER) return make_error("IDAT chunks are not consecutive");
      idat_run = INSIDE;
      layout.image_data += chunk.data;
      continue;
    }
    if (idat_run == INSIDE) idat_run = AFTER;
    if (type == "acTL" || type == "fcTL" || type == "fdAT") {
      return make_error("Animated PNG (APNG) files are not supported");
    }
    if (type == "IHDR") return make_error("Duplicate IHDR chunk");
    if (type == "PLTE") {
      if (layout.colour.plte) return make_error("Duplicate PLTE chunk");
      if (idat_run != BEFORE) return make_error("PLTE chunk after the image data");
      if (layout.header.colour_type == GREY || layout.header.colour_type == GREY_ALPHA) {
        return make_error("PLTE chunk in a grey-scale image");
      }
      if (chunk.data.empty() || chunk.data.size() % 3 != 0 || chunk.data.size() > 768) {
        return make_error("Invalid PLTE chunk length " + std::to_string(chunk.data.size()));
      }
    }
    if (is_critical(type) && type != "PLTE" && type != "IEND") {
      return make_error("Unknown critical chunk " + type);
    }
    if (auto* slot = colour_slot(layout.colour, type)) {
      if (*slot || idat_run != BEFORE) layout.colour_chunks_plain = false;
      if (!*slot) *slot = chunk.data;
    }
  }
  if (idat_run == BEFORE) return make_error("No image data (IDAT chunk) in the file");
  if (layout.header.colour_type == PALETTE && !layout.colour.plte) {
    return make_error("Missing PLTE chunk in a palette image");
  }
  return layout;
}

}  // namespace trevanquil::png
