#pragma once
// Finding the EXIF block (a TIFF structure) inside an image file's bytes. The container
// is recognised by its leading bytes, never by the file name: TIFF, JPEG, HEIF, PNG, WebP.

#include <string_view>

#include "lib/result.h"

namespace trevanquil {

struct ExifBlock {
  std::string_view container;  // "TIFF", "JPEG", "HEIF", "PNG" or "WebP"
  std::string_view tiff;       // the TIFF structure, inside the data handed in
};

// Fails with "Unknown image format" for other files, "No Exif data found in <container>"
// when the container holds no EXIF block, or a description of the container's damage.
Result<ExifBlock> find_exif_block(std::string_view data);

}  // namespace trevanquil
