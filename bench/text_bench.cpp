// The text commands on a large text, through the router as the interface calls them, up to
// the answer's text.
// The text comes from the file named by TREVANQUIL_BENCH_TEXT (bench/text.sh writes one
// and runs the same work with sed and grep); without it, a generated 50 MiB text is used.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "commands/router.h"
#include "lib/file_io.h"

namespace {

using trevanquil::Json;

std::string generated_text(size_t size) {
  static const char* const WORDS[] = {"cat",     "catalog", "running", "dog",    "2024-05-06", "中文",
                                      "walking", "the",     "cat_x",   "naïve", "and",        "sing"};
  std::string text;
  text.reserve(size + 64);
  unsigned state = 12345;
  size_t column = 0;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    const char* word = WORDS[(state >> 16) % (sizeof WORDS / sizeof *WORDS)];
    text += word;
    column += 1;
    text += column % 12 == 0 ? '\n' : ' ';
  }
  return text;
}

const std::string& bench_text() {
  static const std::string text = [] {
    if (const char* path = std::getenv("TREVANQUIL_BENCH_TEXT")) {
      auto bytes = trevanquil::read_file_bytes(path);
      if (bytes.ok()) return std::move(bytes).value();
    }
    return generated_text(50u << 20);
  }();
  return text;
}

void run_command(benchmark::State& state, const char* command, Json params) {
  params["text"] = bench_text();
  for (auto _ : state) {
    // The answer's text is part of the work: it is what goes back to the page.
    auto answer = trevanquil::route(command, params);
    if (!answer.ok()) {
      state.SkipWithError(answer.message().c_str());
      break;
    }
    auto text = trevanquil::command_result_to_text(std::move(*answer));
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench_text().size()));
}

void BM_replace(benchmark::State& state) { run_command(state, "text.replace", {{"map", {{"cat", "dog"}}}}); }
void BM_replace_words(benchmark::State& state) {
  run_command(state, "text.replace_words", {{"map", {{"cat", "dog"}}}});
}
void BM_find_all_dates(benchmark::State& state) {
  run_command(state, "text.regex.find_all", {{"pattern", "[0-9]{4}-[0-9]{2}-[0-9]{2}"}});
}
void BM_find_all_words(benchmark::State& state) {
  run_command(state, "text.regex.find_all", {{"pattern", "\\b\\w+ing\\b"}});
}

}  // namespace

BENCHMARK(BM_replace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_replace_words)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_find_all_dates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_find_all_words)->Unit(benchmark::kMillisecond)->Iterations(3);
