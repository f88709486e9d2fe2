#pragma once
// Small images with an EXIF block, written byte by byte so each test states exactly
// what the file holds: one TIFF structure wrapped in each container.

#include <optional>
#include <string>

namespace trevanquil::test {

// A TIFF structure whose primary image has an Exif sub-directory; with a value, that
// holds DateTimeOriginal as an ASCII field of exactly these bytes (NUL included if given).
std::string exif_tiff(const std::optional<std::string>& date_time_original, bool big_endian = false);

std::string jpeg_with(const std::string& tiff);
std::string png_with(const std::optional<std::string>& tiff);
std::string webp_with(const std::string& tiff);
std::string heif_with(const std::string& tiff);

}  // namespace trevanquil::test
