#include "image/trace/tracer.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "image/trace/cluster.h"
#include "image/trace/fit.h"
#include "image/trace/key_color.h"
#include "image/trace/merge.h"
#include "image/trace/shape_mask.h"
#include "image/trace/simplify.h"
#include "image/trace/walk.h"
#include "image/trace/write_svg.h"

namespace trevanquil::trace {
namespace {

// Below this many pixels of shapes in all, starting threads costs more than it saves.
constexpr uint64_t PARALLEL_MIN_AREA = 65536;

// Buffers one thread reuses from shape to shape.
struct Workspace {
  ShapeMask mask;
  std::vector<uint8_t> walked;
};

std::string shape_path_data(const Components& components, const LayerPlan& plan, const Layer& layer,
                            Workspace& space) {
  build_shape_mask(components, plan, layer, space.mask);
  std::string data;
  for (const Outline& outline : walk_outlines(space.mask, space.walked)) {
    append_outline_data(data, fit_outline(smooth_outline(remove_staircase(outline))));
  }
  return data;
}

std::vector<ShapePath> trace_layers(const Components& components, const LayerPlan& plan, unsigned threads) {
  size_t count = plan.layers.size();
  std::vector<ShapePath> paths(count);
  auto trace_one = [&](size_t i, Workspace& space) {
    const Layer& layer = plan.layers[i];
    paths[i] = ShapePath{shape_path_data(components, plan, layer, space), layer.color, layer.box.x0, layer.box.y0};
  };
  uint64_t total_area = 0;
  for (const Layer& layer : plan.layers) total_area += uint64_t(layer.box.width) * layer.box.height;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = unsigned(std::min<size_t>(threads, count));
  if (threads <= 1 || total_area < PARALLEL_MIN_AREA) {
    Workspace space;
    for (size_t i = 0; i < count; ++i) trace_one(i, space);
    return paths;
  }
  // Each shape's text lands in its own slot, so the order never depends on the threads.
  std::atomic<size_t> next{0};
  auto work = [&] {
    Workspace space;
    for (size_t i = next++; i < count; i = next++) trace_one(i, space);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return paths;
}

}  // namespace

Result<std::string> trace_to_svg(RgbaImage image, ColorMode mode, unsigned threads) {
  Components components;
  LayerPlan plan;
  if (mode == ColorMode::colour) {
    std::optional<Rgb> key;
    if (should_key_transparent(image)) {
      Result<Rgb> found = find_unused_color(image);
      if (!found) return std::move(found).error();
      key = *found;
      apply_key(image, *key);
    }
    components = find_color_components(image, key);
    plan = merge_stacked_layers(components);
  } else {
    components = find_binary_components(image);
    plan = binary_layers(components);
  }
  std::vector<ShapePath> paths = trace_layers(components, plan, threads);
  std::erase_if(paths, [](const ShapePath& p) { return p.data.empty(); });
  return svg_document(image.width, image.height, paths);
}

}  // namespace trevanquil::trace
