#pragma once
// Choosing the form and filter strategy: every candidate form under every strategy is
// compressed quickly on a pool of threads, and the best (with a close runner-up) is
// compressed at the final level.

#include <string>
#include <vector>

#include "image/png_optimize/png_filter.h"
#include "image/png_optimize/png_image.h"

namespace trevanquil::png {

struct TrialSettings {
  int ranking_level = 5;  // libdeflate level of the quick ranking pass
  int final_level = 11;   // libdeflate level of the result
  size_t max_threads = 0; // 0: one per core
};

struct TrialWinner {
  size_t candidate = 0;
  FilterStrategy strategy = FilterStrategy::None;
  std::string image_stream;  // the zlib stream of the filtered image
};

// Requires at least one candidate. Exceptions of the trials (memory) are rethrown here.
TrialWinner run_trials(const std::vector<Image>& candidates, const TrialSettings& settings);

}  // namespace trevanquil::png
