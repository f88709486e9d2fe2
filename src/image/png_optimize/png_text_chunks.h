#pragma once
// Recompression of the compressed ancillary chunks: zTXt, compressed iTXt and iCCP.

#include <vector>

#include "image/png_optimize/png_chunks.h"

namespace trevanquil::png {

// Replaces the compressed part of each such chunk by libdeflate's stream at `level` when
// that is smaller. A chunk whose stream cannot be read is kept exactly as it was.
void recompress_text_chunks(std::vector<Chunk>& chunks, int level);

}  // namespace trevanquil::png
