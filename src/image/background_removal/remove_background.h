#pragma once
// Taking the background out of a decoded image with the model of the tool
// "tool.model.briaai_rmbg". One session serves the whole process; it is made on the
// first call that succeeds in making it, and removals run one at a time.

#include "image/decoded_image.h"
#include "lib/result.h"

namespace trevanquil {

inline constexpr const char* BACKGROUND_REMOVAL_TOOL = "tool.model.briaai_rmbg";

// An 8-bit RGBA image of the same size whose alpha is the predicted foreground, or the
// whole error text: the tool's "not available" text, the runtime's text when the model
// cannot be loaded, or "Failed to remove background: ..." when the run fails.
Result<DecodedImage> remove_image_background(const DecodedImage& image);

}  // namespace trevanquil
