#pragma once
// The output's chunk list: the input's chunks in their order, with the new header,
// rewritten colour-dependent chunks and the new image data in place of the old.

#include <string>
#include <vector>

#include "image/png_optimize/png_chunks.h"
#include "image/png_optimize/png_image.h"

namespace trevanquil::png {

// `image_stream` is the zlib stream of the filtered image. Chunks of `input` other than
// IHDR, IDAT and (when the image's colour form changed) the colour-dependent ones are kept
// as they are, in their order and on their side of the image data.
std::vector<Chunk> assemble_chunks(const std::vector<Chunk>& input, const Image& image,
                                   const std::string& image_stream);

}  // namespace trevanquil::png
