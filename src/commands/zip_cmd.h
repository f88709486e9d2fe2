#pragma once
// The archive command family.

#include "commands/command_result.h"

namespace trevanquil {

// "zip.unzip_file": {"input_file" | "input_path", "output_dir"} -> the folder, extracted.
CommandAnswer zip_unzip_file(const Json& params);

}  // namespace trevanquil
