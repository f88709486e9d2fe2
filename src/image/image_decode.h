#pragma once
// Decoding image bytes that are already in memory, with the decoder chosen by a file
// name extension (never by the content).

#include <string_view>

#include "image/decoded_image.h"

namespace trevanquil {

// Decodes `bytes` with the decoder the extension names (ASCII case ignored): bmp, dds,
// exr, farbfeld, gif, hdr, ico, jpeg/jpg, png, pnm, qoi, tga, tiff/tif, webp. Another
// extension fails with "The image format could not be determined". Decoding that would
// reserve more than MAX_DECODE_BYTES fails with "Memory limit exceeded" before any pixel
// memory is taken; damaged data fails with the decoder's description. Thread-safe.
Result<DecodedImage> decode_image_bytes(std::string_view bytes, std::string_view extension);

// Whether decode_image_bytes has a decoder for the extension (ASCII case ignored).
bool has_image_decoder(std::string_view extension);

}  // namespace trevanquil
