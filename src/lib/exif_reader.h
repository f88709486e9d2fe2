#pragma once
// Reading fields of an EXIF block (a TIFF structure in memory) with exiv2.

#include <optional>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

// The display text of the primary image's DateTimeOriginal (Exif sub-directory, tag
// 0x9003): "YYYY-MM-DD hh:mm:ss", "unknown" for a blank value, else the raw texts quoted.
// nullopt when the block has no such field; the reader's text when the block is broken.
Result<std::optional<std::string>> read_date_time_original(std::string_view tiff);

// The display rule on the field's raw ASCII bytes (several texts separated by NULs).
std::string date_time_display(std::string_view raw);

}  // namespace trevanquil
