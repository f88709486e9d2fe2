#pragma once
// Loading raster image files and saving decoded images as PNG.
//
// DecodedImage (image/decoded_image.h) keeps the layout its decoder produced: 8- or 16-bit
// grey, grey+alpha, RGB, RGBA, or 32-bit float RGB/RGBA. Callers that want one layout use
// to_rgba8(). Both calls are thread-safe and keep no state.

#include <string>

#include "image/decoded_image.h"

namespace trevanquil {

// Decodes the image file at `path`. The decoder is chosen by the file name's extension
// (lower-cased; never by the content): bmp, dds, exr, farbfeld, gif, hdr, ico, jpeg, jpg,
// png, pnm, qoi, tga, tiff, tif, webp. Errors, in the order they are tested:
//   "File does not exist: <path>"        nothing answers for the path (links followed)
//   "Path is not a file: <path>"         a folder or another non-regular file
//   "Unsupported image format: <ext>"    the extension as written in the path, maybe empty
//   the OS error text                    the file cannot be opened or read
//   "Memory limit exceeded"              the decoded image would need more than 512 MiB
//   the decoder's description            damaged data, or content of another format
Result<DecodedImage> load_image(const std::string& path);

// Writes `image` as a PNG file (fast compression, adaptive row filters, the image's own
// colour type and 8- or 16-bit depth) at `path` with its extension replaced by "png"
// (appended when the name has none: "out" -> "out.png"). Missing parent folders are
// created. The file is written to a temporary file beside it and renamed into place, so
// a failure never leaves a partial PNG. Answers the path written, as valid UTF-8.
// Float layouts cannot be written and fail with a text naming the layout.
Result<std::string> save_png(const DecodedImage& image, const std::string& path);

}  // namespace trevanquil
