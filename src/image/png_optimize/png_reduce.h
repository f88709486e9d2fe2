#pragma once
// Lossless reductions: each answers a smaller form holding exactly the same pixels, with
// its colour-dependent chunks rewritten, or nothing when it does not apply. Fully
// transparent pixels keep their colour values.

#include <optional>
#include <vector>

#include "image/png_optimize/png_image.h"

namespace trevanquil::png {

// 16-bit samples whose two bytes are equal become 8-bit.
std::optional<Image> reduce_16_to_8(const Image& image);
// Colour pixels that are all grey become grey (with or without alpha).
std::optional<Image> reduce_colour_to_grey(const Image& image);
// An alpha channel that is opaque everywhere is dropped.
std::optional<Image> reduce_opaque_alpha(const Image& image);
// Grey values that all fit a lower bit depth are stored at it.
std::optional<Image> reduce_grey_depth(const Image& image);

// At most 256 distinct colours (8-bit RGB, RGBA, grey with alpha) become a palette.
std::optional<Image> reduce_to_palette(const Image& image);
// A palette loses unused and repeated entries, puts its transparent entries first and
// takes the lowest bit depth that holds it.
std::optional<Image> reduce_palette(const Image& image);
// A palette of opaque grey entries becomes grey.
std::optional<Image> reduce_palette_to_grey(const Image& image);

// The forms worth trying for the image, each with every reduction applied that holds;
// the input form itself when nothing applies.
std::vector<Image> reduction_candidates(Image image);

// True when the colour-dependent chunks have the sizes the header asks for, so that
// the reductions can rewrite them.
bool colour_chunks_well_formed(const Image& image);

}  // namespace trevanquil::png
