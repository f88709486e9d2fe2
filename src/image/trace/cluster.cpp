#include "image/trace/cluster.h"

#include <algorithm>

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {
namespace {

constexpr uint32_t KEY_CLASS = uint32_t(1) << 24;
constexpr uint32_t NO_CLASS = UINT32_MAX;

uint32_t find_root(std::vector<uint32_t>& parent, uint32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

void unite(std::vector<uint32_t>& parent, uint32_t a, uint32_t b) {
  a = find_root(parent, a);
  b = find_root(parent, b);
  if (a == b) return;
  // The smaller index stays root so that roots are first pixels in raster order.
  if (a < b) parent[b] = a; else parent[a] = b;
}

// Labels 4-connected runs of equal class; NO_CLASS pixels stay unlabelled.
Components label_classes(const std::vector<uint32_t>& pixel_class, uint32_t width, uint32_t height,
                         const RgbaImage& image, const std::vector<uint8_t>& is_key) {
  size_t count = size_t(width) * height;
  std::vector<uint32_t> parent(count);
  for (size_t i = 0; i < count; ++i) parent[i] = uint32_t(i);
  for (uint32_t y = 0; y < height; ++y) {
    size_t row = size_t(y) * width;
    for (uint32_t x = 0; x < width; ++x) {
      size_t i = row + x;
      uint32_t c = pixel_class[i];
      if (c == NO_CLASS) continue;
      if (x > 0 && pixel_class[i - 1] == c) unite(parent, uint32_t(i - 1), uint32_t(i));
      if (y > 0 && pixel_class[i - width] == c) unite(parent, uint32_t(i - width), uint32_t(i));
    }
  }

  Components out;
  out.width = width;
  out.height = height;
  out.label.assign(count, NO_COMPONENT);
  size_t roots = 0;
  for (size_t i = 0; i < count; ++i) roots += (pixel_class[i] != NO_CLASS && parent[i] == i) ? 1 : 0;
  out.stats.reserve(roots);
  for (size_t i = 0; i < count; ++i) {
    if (pixel_class[i] == NO_CLASS) continue;
    uint32_t root = find_root(parent, uint32_t(i));
    if (root == i) {
      out.label[i] = uint32_t(out.stats.size());
      ComponentStats stats;
      stats.box = {uint32_t(i % width), uint32_t(i / width), 0, 0};
      stats.key = !is_key.empty() && is_key[i];
      out.stats.push_back(stats);
    } else {
      out.label[i] = out.label[root];  // roots come first in raster order
    }
  }
  parent = {};

  uint32_t components = out.count();
  std::vector<uint32_t> max_x(components), max_y(components);
  for (uint32_t c = 0; c < components; ++c) {
    max_x[c] = out.stats[c].box.x0;
    max_y[c] = out.stats[c].box.y0;
  }
  out.pixel_start.assign(size_t(components) + 1, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t i = size_t(y) * width + x;
      uint32_t c = out.label[i];
      if (c == NO_COMPONENT) continue;
      ComponentStats& s = out.stats[c];
      ++s.area;
      const uint8_t* p = image.pixel(i);
      s.sum[0] += p[0];
      s.sum[1] += p[1];
      s.sum[2] += p[2];
      s.box.x0 = std::min(s.box.x0, x);
      max_x[c] = std::max(max_x[c], x);
      max_y[c] = std::max(max_y[c], y);
    }
  }
  for (uint32_t c = 0; c < components; ++c) {
    ComponentStats& s = out.stats[c];
    s.box.width = max_x[c] - s.box.x0 + 1;
    s.box.height = max_y[c] - s.box.y0 + 1;
    out.pixel_start[c + 1] = out.pixel_start[c] + s.area;
  }
  out.pixels.resize(out.pixel_start[components]);
  std::vector<uint32_t> fill(out.pixel_start.begin(), out.pixel_start.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = out.label[i];
    if (c != NO_COMPONENT) out.pixels[fill[c]++] = uint32_t(i);
  }
  return out;
}

// A stretch of foreground pixels on row y: [x0, x1).
struct Run {
  uint32_t x0, x1, y;
};

// Binary mode's labelling, on runs of foreground rather than on pixels: a run joins the runs
// above it that share a column with it. Binary pictures have long runs, so this does far
// less work than label_classes; the result is the same.
Components label_foreground_runs(const RgbaImage& image) {
  const uint32_t width = image.width, height = image.height;
  std::vector<Run> runs;
  std::vector<uint32_t> row_start(size_t(height) + 1, 0);
  for (uint32_t y = 0; y < height; ++y) {
    row_start[y] = uint32_t(runs.size());
    const uint8_t* row = image.rgba.data() + size_t(y) * width * 4;
    uint32_t x = 0;
    while (x < width) {
      if (row[size_t(x) * 4] >= BINARY_RED_LIMIT) {
        ++x;
        continue;
      }
      const uint32_t start = x;
      while (x < width && row[size_t(x) * 4] < BINARY_RED_LIMIT) ++x;
      runs.push_back(Run{start, x, y});
    }
  }
  row_start[height] = uint32_t(runs.size());

  std::vector<uint32_t> parent(runs.size());
  for (uint32_t r = 0; r < runs.size(); ++r) parent[r] = r;
  for (uint32_t y = 1; y < height; ++y) {
    uint32_t above = row_start[y - 1];
    for (uint32_t r = row_start[y]; r < row_start[y + 1]; ++r) {
      // Runs above that end before this one starts touch no later run of this row either.
      while (above < row_start[y] && runs[above].x1 <= runs[r].x0) ++above;
      for (uint32_t a = above; a < row_start[y] && runs[a].x0 < runs[r].x1; ++a) unite(parent, a, r);
    }
  }

  Components out;
  out.width = width;
  out.height = height;
  out.label.assign(size_t(width) * height, NO_COMPONENT);
  size_t roots = 0;
  for (uint32_t r = 0; r < runs.size(); ++r) roots += find_root(parent, r) == r ? 1 : 0;
  out.stats.reserve(roots);
  std::vector<uint32_t> run_component(runs.size()), max_x, max_y;
  max_x.reserve(roots);
  max_y.reserve(roots);
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    const uint32_t root = find_root(parent, r);
    if (root == r) {
      run_component[r] = uint32_t(out.stats.size());
      out.stats.push_back(ComponentStats{0, {0, 0, 0}, {run.x0, run.y, 0, 0}, false});
      max_x.push_back(run.x1 - 1);
      max_y.push_back(run.y);
    } else {
      run_component[r] = run_component[root];  // roots come first in raster order
    }
    const uint32_t c = run_component[r];
    ComponentStats& s = out.stats[c];
    s.area += run.x1 - run.x0;
    s.box.x0 = std::min(s.box.x0, run.x0);
    max_x[c] = std::max(max_x[c], run.x1 - 1);
    max_y[c] = run.y;
    uint32_t* labels = out.label.data() + size_t(run.y) * width;
    for (uint32_t x = run.x0; x < run.x1; ++x) labels[x] = c;
  }
  parent = {};

  const uint32_t components = out.count();
  out.pixel_start.assign(size_t(components) + 1, 0);
  for (uint32_t c = 0; c < components; ++c) {
    ComponentStats& s = out.stats[c];
    s.box.width = max_x[c] - s.box.x0 + 1;
    s.box.height = max_y[c] - s.box.y0 + 1;
    out.pixel_start[c + 1] = out.pixel_start[c] + s.area;
  }
  out.pixels.resize(out.pixel_start[components]);
  std::vector<uint32_t> fill(out.pixel_start.begin(), out.pixel_start.end() - 1);
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    uint32_t& next = fill[run_component[r]];
    const uint32_t row = run.y * width;
    for (uint32_t x = run.x0; x < run.x1; ++x) out.pixels[next++] = row + x;
  }
  return out;
}

void build_adjacency(Components& out) {
  uint32_t width = out.width, height = out.height;
  std::vector<uint32_t> degree(size_t(out.count()) + 1, 0);
  auto for_each_pair = [&](auto&& visit) {
    for (uint32_t y = 0; y < height; ++y) {
      const uint32_t* row = out.label.data() + size_t(y) * width;
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t a = row[x];
        if (x + 1 < width && row[x + 1] != a) visit(a, row[x + 1]);
        if (y + 1 < height && row[x + width] != a) visit(a, row[x + width]);
      }
    }
  };
  for_each_pair([&](uint32_t a, uint32_t b) {
    ++degree[a];
    ++degree[b];
  });
  out.adjacent_start.assign(size_t(out.count()) + 1, 0);
  for (uint32_t c = 0; c < out.count(); ++c) out.adjacent_start[c + 1] = out.adjacent_start[c] + degree[c];
  out.adjacent.resize(out.adjacent_start[out.count()]);
  std::vector<uint32_t> fill(out.adjacent_start.begin(), out.adjacent_start.end() - 1);
  for_each_pair([&](uint32_t a, uint32_t b) {
    out.adjacent[fill[a]++] = b;
    out.adjacent[fill[b]++] = a;
  });
}

}  // namespace

Components find_color_components(const RgbaImage& image, std::optional<Rgb> key) {
  size_t count = image.pixel_count();
  std::vector<uint32_t> pixel_class(count);
  std::vector<uint8_t> is_key;
  if (key) is_key.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = image.pixel(i);
    if (key && p[0] == key->r && p[1] == key->g && p[2] == key->b) {
      pixel_class[i] = KEY_CLASS;
      is_key[i] = 1;
      continue;
    }
    pixel_class[i] = (uint32_t(p[0] >> COLOR_SHIFT) << 16) | (uint32_t(p[1] >> COLOR_SHIFT) << 8) |
                     uint32_t(p[2] >> COLOR_SHIFT);
  }
  Components out = label_classes(pixel_class, image.width, image.height, image, is_key);
  build_adjacency(out);
  return out;
}

Components find_binary_components(const RgbaImage& image) { return label_foreground_runs(image); }

}  // namespace trevanquil::trace
