// Decoding a 24-megapixel JPEG and PNG with load_image. The files come from
// TREVANQUIL_BENCH_JPEG and TREVANQUIL_BENCH_PNG (bench/image_decode.sh makes them and
// runs ImageMagick on the same files); without them, 6000 x 4000 files are made here.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/decoded_image.h"
#include "image/image_load.h"
#include "image/png_encode.h"

namespace {

std::string made_png() {
  const std::string path = (std::filesystem::temp_directory_path() / "trevanquil_bench_24mp.png").string();
  if (std::filesystem::exists(path)) return path;
  trevanquil::DecodedImage image;
  image.width = 6000;
  image.height = 4000;
  image.layout = trevanquil::PixelLayout::Rgb8;
  image.pixels.resize(size_t{6000} * 4000 * 3);
  uint32_t noise = 1;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    image.pixels[i] = static_cast<uint8_t>((i / 3 % 6000) / 24 + (noise >> 28));
  }
  auto png = trevanquil::encode_png(image);
  std::ofstream(path, std::ios::binary) << *png;
  return path;
}

std::string input(const char* variable) {
  if (const char* path = std::getenv(variable)) return path;
  return std::string(variable).find("PNG") != std::string::npos ? made_png() : std::string();
}

void decode(benchmark::State& state, const char* variable) {
  const std::string path = input(variable);
  if (path.empty()) {
    state.SkipWithError("no input file");
    return;
  }
  for (auto _ : state) {
    auto image = trevanquil::load_image(path);
    if (!image) {
      state.SkipWithError(image.message().c_str());
      return;
    }
    benchmark::DoNotOptimize(image->pixels.data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(decode, jpeg_24mp, "TREVANQUIL_BENCH_JPEG")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(decode, png_24mp, "TREVANQUIL_BENCH_PNG")->Unit(benchmark::kMillisecond)->MinTime(2.0);
