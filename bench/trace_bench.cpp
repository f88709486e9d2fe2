// Tracer stages on made-up pictures of a few sizes, and the whole trace (decode included) of
// the image files named in TREVANQUIL_TRACE_BENCH_FILES (colon-separated), which the
// side-by-side script sets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "image/image_load.h"
#include "image/image_to_svg.h"
#include "image/trace/cluster.h"
#include "image/trace/merge.h"
#include "image/trace/prescale.h"
#include "image/trace/tracer.h"

namespace trevanquil::trace {
namespace {

// Flat shapes over a gradient, with a little noise: a mix of logo and photo.
RgbaImage make_picture(uint32_t size) {
  RgbaImage image{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
  uint32_t seed = 12345;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      seed = seed * 1103515245 + 12345;
      int noise = int((seed >> 16) & 7) - 3;
      double fx = double(x) / size, fy = double(y) / size;
      uint8_t* p = image.rgba.data() + (size_t(y) * size + x) * 4;
      int r = int(255 * fx), g = int(255 * fy), b = 128;
      for (int k = 0; k < 12; ++k) {
        double cx = 0.1 + 0.07 * k, cy = 0.5 + 0.35 * std::sin(k * 1.7), radius = 0.04 + 0.01 * (k % 4);
        if ((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy) < radius * radius) {
          r = (k * 53) % 256;
          g = (k * 97) % 256;
          b = (k * 31) % 256;
        }
      }
      p[0] = uint8_t(std::clamp(r + noise, 0, 255));
      p[1] = uint8_t(std::clamp(g + noise, 0, 255));
      p[2] = uint8_t(std::clamp(b + noise, 0, 255));
      p[3] = 255;
    }
  }
  return image;
}

void BM_Cluster(benchmark::State& state) {
  RgbaImage image = make_picture(uint32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(find_color_components(image, std::nullopt));
}
BENCHMARK(BM_Cluster)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_Merge(benchmark::State& state) {
  Components components = find_color_components(make_picture(uint32_t(state.range(0))), std::nullopt);
  for (auto _ : state) benchmark::DoNotOptimize(merge_stacked_layers(components));
}
BENCHMARK(BM_Merge)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_TraceColour(benchmark::State& state) {
  RgbaImage image = make_picture(uint32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(trace_to_svg(image, ColorMode::colour, unsigned(state.range(1))));
}
BENCHMARK(BM_TraceColour)->ArgsProduct({{256, 512, 1024}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_TraceBinary(benchmark::State& state) {
  RgbaImage image = make_picture(uint32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(trace_to_svg(image, ColorMode::binary, unsigned(state.range(1))));
}
BENCHMARK(BM_TraceBinary)->ArgsProduct({{256, 512, 1024}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_Prescale(benchmark::State& state) {
  std::vector<uint8_t> pixels(size_t(2000) * 1500 * 4, 100);
  for (auto _ : state) benchmark::DoNotOptimize(resample_lanczos3(pixels, 2000, 1500, 4, 1024, 768));
}
BENCHMARK(BM_Prescale)->Unit(benchmark::kMillisecond);

// Decode, pre-scale, convert and trace one file, as the command does before writing.
void trace_file(benchmark::State& state, const std::string& path, ColorMode mode) {
  for (auto _ : state) {
    Result<DecodedImage> loaded = load_image(path);
    if (!loaded) {
      state.SkipWithError(loaded.message().c_str());
      return;
    }
    DecodedImage rgba = to_rgba8(prescale_for_trace(*loaded));
    benchmark::DoNotOptimize(trace_to_svg(RgbaImage{rgba.width, rgba.height, std::move(rgba.pixels)}, mode));
  }
}

const bool FILES_REGISTERED = [] {
  const char* list = std::getenv("TREVANQUIL_TRACE_BENCH_FILES");
  std::string rest = list ? list : "";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string path = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (path.empty()) continue;
    for (ColorMode mode : {ColorMode::colour, ColorMode::binary}) {
      std::string name = "TraceFile/" + path + (mode == ColorMode::colour ? "/colour" : "/binary");
      benchmark::RegisterBenchmark(name.c_str(), [path, mode](benchmark::State& s) { trace_file(s, path, mode); })
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace trevanquil::trace
