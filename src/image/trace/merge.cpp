#include "image/trace/merge.h"

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <span>

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {
namespace {

constexpr uint32_t NO_LIST = UINT32_MAX;

struct Region {
  uint64_t sum[3] = {0, 0, 0};  // colour of the pixels drawn in this region's colour
  uint32_t area = 0;
  uint32_t color_count = 0;
  uint32_t box_x1 = 0, box_y1 = 0, box_x2 = 0, box_y2 = 0;  // inclusive
  uint32_t head = 0, tail = 0, length = 1;                  // component list
  // Index into Merger::lists_ of the region's neighbours, possibly stale (merged away) or
  // repeated; NO_LIST until the region is first looked at, when its component's adjacency
  // is copied in.
  uint32_t list = NO_LIST;
  uint32_t compacted_size = 0;
  bool alive = true;
  bool key = false;
};

Rgb mean_color(const Region& r) {
  if (r.color_count == 0) return {};
  auto mean = [&](int c) { return uint8_t((r.sum[c] + r.color_count / 2) / r.color_count); };
  return {mean(0), mean(1), mean(2)};
}

int color_difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

PixelBox box_of(const Region& r) { return {r.box_x1, r.box_y1, r.box_x2 - r.box_x1 + 1, r.box_y2 - r.box_y1 + 1}; }

struct Emitted {
  Layer layer;
  uint32_t head;
  uint64_t sequence;
};

// Regions by area, smallest first. Areas taken out never decrease (a merged region is
// larger than the one merged into it), so small areas sit in one bucket each and only
// large ones need a heap. Entries may be stale; the caller checks them.
class AreaQueue {
 public:
  void push(uint64_t area, uint32_t id) {
    if (area < BUCKETS) {
      buckets_[area].push_back(id);
    } else {
      heap_.push({area, id});
    }
  }

  bool pop(uint64_t& area, uint32_t& id) {
    while (current_ < BUCKETS && buckets_[current_].empty()) ++current_;
    if (current_ < BUCKETS) {
      area = current_;
      id = buckets_[current_].back();
      buckets_[current_].pop_back();
      return true;
    }
    if (heap_.empty()) return false;
    area = heap_.top().first;
    id = heap_.top().second;
    heap_.pop();
    return true;
  }

 private:
  static constexpr uint64_t BUCKETS = 4096;
  using Entry = std::pair<uint64_t, uint32_t>;
  std::vector<std::vector<uint32_t>> buckets_ = std::vector<std::vector<uint32_t>>(BUCKETS);
  uint64_t current_ = 0;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap_;
};

class Merger {
 public:
  explicit Merger(const Components& components) : c_(components) {
    uint32_t n = c_.count();
    regions_.resize(n);
    owner_.resize(n);
    next_.assign(n, NO_COMPONENT);
    stamp_.assign(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
      const ComponentStats& s = c_.stats[i];
      Region& r = regions_[i];
      r.area = s.area;
      r.key = s.key;
      if (!s.key) {
        for (int k = 0; k < 3; ++k) r.sum[k] = s.sum[k];
        r.color_count = s.area;
      }
      r.box_x1 = s.box.x0;
      r.box_y1 = s.box.y0;
      r.box_x2 = s.box.x0 + s.box.width - 1;
      r.box_y2 = s.box.y0 + s.box.height - 1;
      r.head = r.tail = i;
      owner_[i] = i;
      // A large transparent area never merges: it stays out of every layer.
      if (!(s.key && s.area >= SPECKLE_AREA)) queue_.push(r.area, i);
    }
  }

  LayerPlan run() {
    uint64_t area;
    uint32_t id;
    while (queue_.pop(area, id)) {
      Region& r = regions_[id];
      if (!r.alive || r.area != area) continue;  // stale entry
      uint32_t target = choose_target(id);
      if (target == NO_COMPONENT) continue;  // nothing to merge into: stays a root
      merge_into(id, target);
    }
    return plan();
  }

 private:

  uint32_t owner(uint32_t c) {
    uint32_t root = c;
    while (owner_[root] != root) root = owner_[root];
    while (owner_[c] != root) {
      uint32_t up = owner_[c];
      owner_[c] = root;
      c = up;
    }
    return root;
  }

  // The neighbour to merge into: closest in colour (a transparent area: the largest),
  // ties to the larger region, then the lower id. Transparent areas never receive.
  uint32_t choose_target(uint32_t id) {
    Region& r = regions_[id];
    Rgb color = mean_color(r);
    uint32_t best = NO_COMPONENT;
    int best_difference = 0;
    ++current_stamp_;
    stamp_[id] = current_stamp_;
    scratch_.clear();
    for (uint32_t n : neighbour_span(id)) {
      n = owner(n);
      if (stamp_[n] == current_stamp_) continue;
      stamp_[n] = current_stamp_;
      scratch_.push_back(n);
      const Region& candidate = regions_[n];
      if (candidate.key) continue;
      int difference = r.key ? 0 : color_difference(color, mean_color(candidate));
      if (best == NO_COMPONENT || difference < best_difference ||
          (difference == best_difference &&
           (candidate.area > regions_[best].area || (candidate.area == regions_[best].area && n < best)))) {
        best = n;
        best_difference = difference;
      }
    }
    if (best != NO_COMPONENT) last_difference_ = best_difference;
    return best;
  }

  std::span<const uint32_t> neighbour_span(uint32_t id) const {
    const Region& r = regions_[id];
    if (r.list != NO_LIST) return lists_[r.list];
    return {c_.adjacent.data() + c_.adjacent_start[id], c_.adjacent_start[id + 1] - c_.adjacent_start[id]};
  }

  std::vector<uint32_t>& own_list(uint32_t id) {
    Region& r = regions_[id];
    if (r.list == NO_LIST) {
      std::span<const uint32_t> initial = neighbour_span(id);
      r.list = uint32_t(lists_.size());
      lists_.emplace_back(initial.begin(), initial.end());
    }
    return lists_[r.list];
  }

  // Resolves every entry to its live region, dropping repeats and the region itself.
  void compact(uint32_t id) {
    std::vector<uint32_t>& list = own_list(id);
    ++current_stamp_;
    stamp_[id] = current_stamp_;
    size_t kept = 0;
    for (uint32_t n : list) {
      n = owner(n);
      if (stamp_[n] == current_stamp_) continue;
      stamp_[n] = current_stamp_;
      list[kept++] = n;
    }
    list.resize(kept);
    regions_[id].compacted_size = uint32_t(kept);
  }

  void merge_into(uint32_t id, uint32_t target) {
    Region& r = regions_[id];
    Region& t = regions_[target];
    bool kept = !r.key && r.area >= SPECKLE_AREA && last_difference_ >= LAYER_DIFFERENCE;
    if (kept) emit(id);
    t.area += r.area;
    t.box_x1 = std::min(t.box_x1, r.box_x1);
    t.box_y1 = std::min(t.box_y1, r.box_y1);
    t.box_x2 = std::max(t.box_x2, r.box_x2);
    t.box_y2 = std::max(t.box_y2, r.box_y2);
    // A kept layer is drawn in its own colour over the target, so only absorbed pixels
    // change the target's colour.
    if (!kept) {
      for (int k = 0; k < 3; ++k) t.sum[k] += r.sum[k];
      t.color_count += r.color_count;
    }
    r.alive = false;
    owner_[id] = target;
    // Neighbours: the target keeps a list of its own (the longer of the two when both have
    // one); repeats and merged-away entries are squeezed out now and then.
    own_list(target);
    std::vector<uint32_t>& into = lists_[t.list];
    // The region's neighbours as choose_target resolved them just now.
    into.insert(into.end(), scratch_.begin(), scratch_.end());
    if (r.list != NO_LIST) lists_[r.list] = {};
    if (into.size() > 2 * size_t(t.compacted_size) + 64) compact(target);
    next_[t.tail] = r.head;
    t.tail = r.tail;
    t.length += r.length;
    queue_.push(t.area, target);
  }

  void emit(uint32_t id) {
    const Region& r = regions_[id];
    Layer layer;
    layer.component_count = r.length;
    layer.area = r.area;
    layer.box = box_of(r);
    layer.color = mean_color(r);
    emitted_.push_back({layer, r.head, sequence_++});
  }

  LayerPlan plan() {
    // Whatever is left are roots: drawn when large enough and not transparent.
    for (uint32_t id = 0; id < regions_.size(); ++id) {
      const Region& r = regions_[id];
      if (r.alive && !r.key && r.area >= SPECKLE_AREA) emit(id);
    }
    LayerPlan out;
    std::vector<uint32_t> position(regions_.size(), 0);
    out.component_order.reserve(regions_.size());
    for (uint32_t id = 0; id < regions_.size(); ++id) {
      if (!regions_[id].alive) continue;
      for (uint32_t c = regions_[id].head; c != NO_COMPONENT; c = next_[c]) {
        position[c] = uint32_t(out.component_order.size());
        out.component_order.push_back(c);
      }
    }
    std::sort(emitted_.begin(), emitted_.end(), [](const Emitted& a, const Emitted& b) {
      if (a.layer.area != b.layer.area) return a.layer.area > b.layer.area;
      return a.sequence > b.sequence;
    });
    out.layers.reserve(emitted_.size());
    for (Emitted& e : emitted_) {
      e.layer.first = position[e.head];
      out.layers.push_back(e.layer);
    }
    return out;
  }

  const Components& c_;
  std::vector<Region> regions_;
  std::vector<uint32_t> owner_;
  std::vector<std::vector<uint32_t>> lists_;
  std::vector<uint32_t> scratch_;
  std::vector<uint32_t> next_;
  std::vector<uint32_t> stamp_;
  uint32_t current_stamp_ = 0;
  int last_difference_ = 0;
  uint64_t sequence_ = 0;
  std::vector<Emitted> emitted_;
  AreaQueue queue_;
};

}  // namespace

LayerPlan merge_stacked_layers(const Components& components) { return Merger(components).run(); }

LayerPlan binary_layers(const Components& components) {
  LayerPlan out;
  out.component_order.resize(components.count());
  for (uint32_t c = 0; c < components.count(); ++c) {
    out.component_order[c] = c;
    const ComponentStats& s = components.stats[c];
    if (s.area < SPECKLE_AREA) continue;
    out.layers.push_back(Layer{c, 1, s.area, s.box, Rgb{0, 0, 0}});
  }
  return out;
}

}  // namespace trevanquil::trace
