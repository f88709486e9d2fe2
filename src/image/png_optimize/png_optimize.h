#pragma once
// Lossless PNG optimising: the pixels stay exactly as they are, every ancillary chunk is
// kept, and the image is reduced, refiltered and recompressed with libdeflate.

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

struct PngOptimizeLimits {
  uint64_t max_raw_bytes = uint64_t{1} << 30;  // decompressed image data, filter bytes included
  int final_level = 11;                        // libdeflate level of the written streams
  size_t max_threads = 0;                      // trial threads; 0: one per core
};

// The optimised file's bytes, or the reason the input cannot be read as a PNG. Chunk
// checksums of the input are not verified; the output is never interlaced. Thread-safe.
Result<std::string> optimize_png_data(std::string_view file, const PngOptimizeLimits& limits = {});

// Optimises the file at `input_path` into `output_path` (which may be the same path) and
// answers `output_path`. The result is written even when it is not smaller. The output
// gets the input's permissions and access and modification times. It is written to a
// temporary file beside its real path (links followed) and renamed over it, so a failure
// leaves an existing file whole; a file with other hard links is written in place. No
// folder is created. Writes progress lines at info level.
Result<std::string> optimize_png(const std::string& input_path, const std::string& output_path);

}  // namespace trevanquil
