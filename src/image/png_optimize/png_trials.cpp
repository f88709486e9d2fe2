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

// A runner-up within 1/FINALIST_MARGIN of the best quick size gets the final compression too.
constexpr size_t FINALIST_MARGIN = 20;

// Runs job(0) .. job(count - 1) on up to `threads` threads of its own and joins them;
// the first exception of a job is rethrown after all have stopped.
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

}  // namespace

TrialWinner run_trials(const std::vector<Image>& candidates, const TrialSettings& settings) {
  constexpr size_t STRATEGIES = std::size(ALL_FILTER_STRATEGIES);
  const size_t trial_count = candidates.size() * STRATEGIES;
  const size_t threads = thread_count(candidates, settings);
  std::vector<size_t> sizes(trial_count, 0);
  run_parallel(trial_count, threads, [&](size_t trial) {
    const Image& image = candidates[trial / STRATEGIES];
    const std::vector<uint8_t> filtered = filter_image(image, ALL_FILTER_STRATEGIES[trial % STRATEGIES]);
    sizes[trial] = zlib_compress(filtered.data(), filtered.size(), settings.ranking_level).size() +
                   colour_chunk_bytes(image);
  });
  std::vector<size_t> order(trial_count);
  for (size_t i = 0; i < trial_count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
  for (size_t trial = 0; trial < trial_count; ++trial) {
    const Header& h = candidates[trial / STRATEGIES].header;
    log_debug(LOG_TARGET, "    trial: colour type {}, bit depth {}, filter {}: {} bytes with colour chunks", h.colour_type,
              h.bit_depth, strategy_name(ALL_FILTER_STRATEGIES[trial % STRATEGIES]), sizes[trial]);
  }

  // The quick ranking is not exact: the runner-up, when close, is compressed as well
  // (in parallel) and the smaller result is kept.
  std::vector<size_t> finalists = {order[0]};
  if (trial_count > 1 && sizes[order[1]] <= sizes[order[0]] + sizes[order[0]] / FINALIST_MARGIN) {
    finalists.push_back(order[1]);
  }
  std::vector<std::string> streams(finalists.size());
  run_parallel(finalists.size(), threads, [&](size_t i) {
    const size_t trial = finalists[i];
    const std::vector<uint8_t> filtered =
        filter_image(candidates[trial / STRATEGIES], ALL_FILTER_STRATEGIES[trial % STRATEGIES]);
    streams[i] = zlib_compress(filtered.data(), filtered.size(), settings.final_level);
  });
  size_t chosen = 0;
  for (size_t i = 1; i < finalists.size(); ++i) {
    const auto total = [&](size_t k) {
      return streams[k].size() + colour_chunk_bytes(candidates[finalists[k] / STRATEGIES]);
    };
    if (total(i) < total(chosen)) chosen = i;
  }
  TrialWinner winner;
  winner.candidate = finalists[chosen] / STRATEGIES;
  winner.strategy = ALL_FILTER_STRATEGIES[finalists[chosen] % STRATEGIES];
  winner.image_stream = std::move(streams[chosen]);
  return winner;
}

}  // namespace trevanquil::png
