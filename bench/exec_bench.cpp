// Cost of running a program through exec_command: the start itself, and reading large
// outputs from both pipes at once.
#include <benchmark/benchmark.h>

#include <string>

#include "lib/exec.h"

using namespace trevanquil;

static void BM_ExecTrue(benchmark::State& state) {
  for (auto _ : state) {
    auto answer = exec_command("/bin/true", {});
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_ExecTrue)->Unit(benchmark::kMicrosecond);

// N bytes on standard output and N on standard error, interleaved by the shell.
static void BM_ExecBothStreams(benchmark::State& state) {
  const std::string bytes = std::to_string(state.range(0));
  const std::string script = "head -c " + bytes + " /dev/zero | tr '\\0' o & head -c " + bytes +
                             " /dev/zero | tr '\\0' e >&2; wait";
  for (auto _ : state) {
    auto answer = exec_command("/bin/sh", {"-c", script});
    benchmark::DoNotOptimize(answer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_ExecBothStreams)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
