#pragma once
// Reading the capture time from an image's EXIF block.

#include "commands/command_result.h"

namespace trevanquil {

CommandAnswer file_exif_get(const Json& params);

}  // namespace trevanquil
