// Background removal without the model: the work around one inference for a 4000 x 3000
// photo (resize to the model's input, the input tensor, the mask's stretch, its resize
// back and the alpha step). The target is under 50 ms on one core.
#include <benchmark/benchmark.h>

#include "image/background_removal/pipeline.h"
#include "image/background_removal/resize.h"

using namespace trevanquil;

namespace {

DecodedImage photo(uint32_t width, uint32_t height) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.layout = PixelLayout::Rgb8;
  image.pixels.resize(static_cast<size_t>(width) * height * 3);
  uint32_t state = 12345;
  for (auto& byte : image.pixels) {
    state = state * 1103515245 + 12345;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return image;
}

void BM_PreAndPostProcessing(benchmark::State& state) {
  const DecodedImage image = photo(4000, 3000);
  std::vector<float> plane(static_cast<size_t>(MODEL_INPUT_SIDE) * MODEL_INPUT_SIDE);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<float>(i % 977) / 977.0f;
  for (auto _ : state) {
    auto resized = resize_image(image, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE);
    auto tensor = make_input_tensor(*resized);
    benchmark::DoNotOptimize(tensor.data());
    auto mask = normalise_mask(plane.data(), plane.size());
    auto result = apply_resized_mask(image, *mask, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE);
    benchmark::DoNotOptimize(result->pixels.data());
  }
}
BENCHMARK(BM_PreAndPostProcessing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResizeToModelInput(benchmark::State& state) {
  const DecodedImage image = photo(4000, 3000);
  for (auto _ : state) benchmark::DoNotOptimize(resize_image(image, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE));
}
BENCHMARK(BM_ResizeToModelInput)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaskBackToPhotoSize(benchmark::State& state) {
  std::vector<uint8_t> mask(static_cast<size_t>(MODEL_INPUT_SIDE) * MODEL_INPUT_SIDE, 128);
  for (auto _ : state) {
    benchmark::DoNotOptimize(resize_grey_plane(mask, MODEL_INPUT_SIDE, MODEL_INPUT_SIDE, 4000, 3000));
  }
}
BENCHMARK(BM_MaskBackToPhotoSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
