#pragma once
// Extracts every entry of a ZIP archive below a folder, in central-directory order.
// Entries land only below the folder (see entry_name.h) and never through a link standing
// in it. Each entry streams through one fixed buffer; nothing is skipped, nothing already
// written is removed on failure.

#include <string>

#include "lib/result.h"

namespace trevanquil::zip {

// The folder is created first. Failures read "Failed to create directory \"..\": ..",
// "Failed to open file \"..\": ..", "Failed to read zip archive \"..\": ..",
// "Failed to create file \"..\": ..", "Failed to copy file \"..\": .." (each logged at
// error level), or the reader's text for an entry it cannot open (not logged).
Status unzip_file(const std::string& input_path, const std::string& output_dir);

}  // namespace trevanquil::zip
