#include "image/png_optimize/png_trials.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "image/png_optimize/png_deflate.h"
#include "log/log.h"

namespace trevanquil::png {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::image::png_optimize";

// Keeps the trials that run at once within this much image memory.
constexpr uint64_t TRIAL_MEMORY_BUDGET = uint64_t{3} << 30;

// A runner-up within 1/FINALIST_MARGIN of the best quick size gets the final compression too. On
// the bench corpus a margin of 5% doubled the final work on a third of the files for 0.03% of the
// bytes.
constexpr size_t FINALIST_MARGIN = 100;

// Images of at most this many pixel bytes are tried on the caller's thread alone.
constexpr uint64_t SINGLE_THREAD_BYTES = uint64_t{1} << 15;

// Sampled rows come in bands, so that most rows are filtered against their real neighbour.
constexpr uint32_t BAND_ROWS = 16;

// Runs job(0) .. job(count - 1) on up to `threads` threads of its own and joins them; the first
// exception of a job is rethrown after all have stopped.
void run_parallel(size_t count, size_t threads, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        std::lock_guard lock(failure_lock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < std::min(threads, count); ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
}

size_t thread_count(const std::vector<Image>& candidates, const TrialSettings& settings) {
  size_t threads = settings.max_threads ? settings.max_threads : std::max(1u, std::thread::hardware_concurrency());
  uint64_t largest = 1;
  for (const Image& image : candidates) largest = std::max<uint64_t>(largest, image.pixels.size());
  // Trials of a small image take less time than starting a thread, and one thread reuses
  // its compressors.
  if (largest <= SINGLE_THREAD_BYTES) return 1;
  // Each trial holds the filtered image and its compressed form.
  const uint64_t affordable = std::max<uint64_t>(1, TRIAL_MEMORY_BUDGET / (largest * 3));
  return static_cast<size_t>(std::min<uint64_t>(threads, affordable));
}

// The bytes a form adds to the file besides its image data: a palette and its alpha
// values can outweigh what the palette saves on a small image.
size_t colour_chunk_bytes(const Image& image) {
  size_t bytes = 0;
  for (const auto* chunk : {&image.colour.plte, &image.colour.trns, &image.colour.bkgd, &image.colour.sbit,
                            &image.colour.hist}) {
    if (*chunk) bytes += (*chunk)->size() + 12;
  }
  return bytes;
}

// What a trial ranks: the image itself, or for a large one bands of rows spread evenly over it,
// about `budget` filtered bytes in all. `scale` turns a size measured on the sample into one for
// the whole image.
struct RankedRows {
  const Image* image = nullptr;
  Image sample;
  double scale = 1.0;
};

void choose_ranked_rows(const Image& image, size_t budget, RankedRows& out) {
  const size_t row_size = image_row_bytes(image);
  const uint32_t height = image.header.height;
  const uint64_t rows_wanted = std::max<uint64_t>(BAND_ROWS, budget / (row_size + 1));
  if (rows_wanted >= height) {
    out.image = &image;
    return;
  }
  const uint32_t bands = static_cast<uint32_t>((rows_wanted + BAND_ROWS - 1) / BAND_ROWS);
  Image& sample = out.sample;
  sample.header = image.header;
  sample.pixels.reserve(size_t{bands} * BAND_ROWS * row_size);
  for (uint32_t band = 0; band < bands; ++band) {
    const uint32_t first = static_cast<uint32_t>(uint64_t{band} * height / bands);
    const uint32_t rows = std::min(BAND_ROWS, height - first);
    const uint8_t* from = image.pixels.data() + size_t{first} * row_size;
    sample.pixels.insert(sample.pixels.end(), from, from + size_t{rows} * row_size);
  }
  sample.header.height = static_cast<uint32_t>(sample.pixels.size() / row_size);
  out.image = &sample;
  out.scale = double(height) / double(sample.header.height);
}

}  // namespace

size_t form_bytes(const Image& image, size_t image_stream_bytes) {
  return image_stream_bytes + colour_chunk_bytes(image);
}

TrialWinner run_trials(const std::vector<Image>& candidates, const TrialSettings& settings) {
  constexpr size_t STRATEGIES = std::size(ALL_FILTER_STRATEGIES);
  const size_t trial_count = candidates.size() * STRATEGIES;
  const size_t threads = thread_count(candidates, settings);
  std::vector<RankedRows> ranked(candidates.size());
  for (size_t c = 0; c < candidates.size(); ++c) choose_ranked_rows(candidates[c], settings.sample_bytes, ranked[c]);

  std::vector<size_t> sizes(trial_count, 0);
  // The filtered bytes of images ranked whole, so the finalists need not be filtered again.
  std::vector<std::vector<uint8_t>> filtered(trial_count);
  run_parallel(trial_count, threads, [&](size_t trial) {
    const size_t c = trial / STRATEGIES;
    std::vector<uint8_t> rows = filter_image(*ranked[c].image, ALL_FILTER_STRATEGIES[trial % STRATEGIES]);
    const size_t quick = zlib_compress(rows.data(), rows.size(), settings.ranking_level).size();
    sizes[trial] = form_bytes(candidates[c], static_cast<size_t>(double(quick) * ranked[c].scale));
    if (ranked[c].image == &candidates[c]) filtered[trial] = std::move(rows);
  });
  std::vector<size_t> order(trial_count);
  for (size_t i = 0; i < trial_count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
  for (size_t trial = 0; trial < trial_count; ++trial) {
    const Header& h = candidates[trial / STRATEGIES].header;
    log_debug(LOG_TARGET, "    trial: colour type {}, bit depth {}, filter {}: about {} bytes with colour chunks",
              h.colour_type, h.bit_depth, strategy_name(ALL_FILTER_STRATEGIES[trial % STRATEGIES]), sizes[trial]);
  }

  // The quick ranking is not exact: the runner-up, when close, is compressed as well (in parallel)
  // and the smaller result is kept.
  std::vector<size_t> finalists = {order[0]};
  if (trial_count > 1 && sizes[order[1]] <= sizes[order[0]] + sizes[order[0]] / FINALIST_MARGIN) {
    finalists.push_back(order[1]);
  }
  std::vector<std::string> streams(finalists.size());
  run_parallel(finalists.size(), threads, [&](size_t i) {
    const size_t trial = finalists[i];
    const Image& image = candidates[trial / STRATEGIES];
    std::vector<uint8_t> rows = std::move(filtered[trial]);
    if (rows.empty()) rows = filter_image(image, ALL_FILTER_STRATEGIES[trial % STRATEGIES]);
    streams[i] = zlib_compress(rows.data(), rows.size(), settings.final_level);
  });
  size_t chosen = 0;
  for (size_t i = 1; i < finalists.size(); ++i) {
    const auto total = [&](size_t k) { return form_bytes(candidates[finalists[k] / STRATEGIES], streams[k].size()); };
    if (total(i) < total(chosen)) chosen = i;
  }
  TrialWinner winner;
  winner.candidate = finalists[chosen] / STRATEGIES;
  winner.strategy = ALL_FILTER_STRATEGIES[finalists[chosen] % STRATEGIES];
  winner.image_stream = std::move(streams[chosen]);
  return winner;
}

}  // namespace trevanquil::png
