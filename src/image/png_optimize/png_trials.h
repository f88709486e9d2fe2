#pragma once
// Choosing the form and filter strategy: every candidate form under every strategy is compressed
// quickly on a pool of threads (a large image on bands of its rows), and the best (with a runner-up
// that comes very close) is compressed at the final level.

#include <cstdint>
#include <string>
#include <vector>

#include "image/png_optimize/png_filter.h"
#include "image/png_optimize/png_image.h"

namespace trevanquil::png {

struct TrialSettings {
  int ranking_level = 5;                  // libdeflate level of the quick ranking pass
  int final_level = 11;                   // libdeflate level of the result
  size_t max_threads = 0;                 // 0: one per core
  size_t sample_bytes = size_t{1} << 18;  // filtered bytes a ranking trial compresses at most
};

struct TrialWinner {
  size_t candidate = 0;
  FilterStrategy strategy = FilterStrategy::None;
  std::string image_stream;  // the zlib stream of the filtered image
};

// The image data plus colour chunks a form adds to the file.
size_t form_bytes(const Image& image, size_t image_stream_bytes);

// Requires at least one candidate. Exceptions of the trials (memory) are rethrown here.
TrialWinner run_trials(const std::vector<Image>& candidates, const TrialSettings& settings);

}  // namespace trevanquil::png
