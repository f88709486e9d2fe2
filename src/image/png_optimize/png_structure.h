#pragma once
// The chunk layout of an input file checked against the format's rules, with its
// header, image data and colour-dependent chunks taken out.

#include <string>
#include <string_view>
#include <vector>

#include "image/png_optimize/png_chunks.h"
#include "image/png_optimize/png_image.h"
#include "lib/result.h"

namespace trevanquil::png {

struct PngLayout {
  std::vector<Chunk> chunks;  // as in the file, IHDR first and IEND last
  Header header;
  std::string image_data;     // the IDAT chunks joined
  ColourChunks colour;        // the first chunk of each kind
  // False when a colour-dependent chunk repeats or stands after the image data: such a
  // file is only refiltered and recompressed, never reduced.
  bool colour_chunks_plain = true;
};

// Fails on the file's first breach: no IHDR first, a second IHDR or PLTE, an unknown
// critical chunk, animation chunks, IDAT chunks not in one run, no image data, a palette
// image without a palette.
Result<PngLayout> read_layout(std::string_view file, uint64_t max_raw_bytes);

// Is this chunk one of those ColourChunks holds?
bool is_colour_chunk(std::string_view type);

}  // namespace trevanquil::png
