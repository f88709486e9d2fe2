#pragma once
// Keeping transparent areas out of a colour trace: transparent pixels are painted with a
// colour that occurs nowhere else, and regions of exactly that colour are left out.

#include "image/trace/rgba_image.h"
#include "lib/result.h"

namespace trevanquil::trace {

inline constexpr const char* NO_KEY_COLOR_MESSAGE = "unable to find unused color in image to use as key";

// True when the sampled pixels hold a fully transparent one. Every pixel is sampled:
// the traced picture is bounded, and one transparent pixel left unkeyed would be
// drawn in whatever colour its invisible channels happen to hold.
bool should_key_transparent(const RgbaImage& image);

// The lowest RGB colour that no pixel with alpha above 0 holds; NO_KEY_COLOR_MESSAGE when
// every one of the 2^24 colours is taken.
Result<Rgb> find_unused_color(const RgbaImage& image);

// Paints every fully transparent pixel with `key` (opaque).
void apply_key(RgbaImage& image, Rgb key);

}  // namespace trevanquil::trace
