#include "image/png_optimize/png_filter.h"

#include <array>
#include <cmath>
#include <cstring>

namespace trevanquil::png {
namespace {

void filter_row(int type, const uint8_t* row, const uint8_t* above, size_t size, size_t stride, uint8_t* out) {
  switch (type) {
    case 0: std::memcpy(out, row, size); break;
    case 1:
      for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - (i >= stride ? row[i - stride] : 0));
      break;
    case 2:
      for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
      break;
    case 3:
      for (size_t i = 0; i < size; ++i) {
        const int left = i >= stride ? row[i - stride] : 0;
        out[i] = static_cast<uint8_t>(row[i] - ((left + above[i]) >> 1));
      }
      break;
    default:
      for (size_t i = 0; i < size; ++i) {
        const int left = i >= stride ? row[i - stride] : 0;
        const int upper_left = i >= stride ? above[i - stride] : 0;
        out[i] = static_cast<uint8_t>(row[i] - paeth_predictor(left, above[i], upper_left));
      }
      break;
  }
}

// -sum(count * log2(count)): lower means fewer bits once coded (the row length is fixed).
// The terms come from a table: a row looks up 256 counts for each of five filters.
class EntropyScorer {
 public:
  explicit EntropyScorer(size_t row_size) : terms_(row_size + 1, 0.0) {
    for (size_t c = 2; c <= row_size; ++c) terms_[c] = double(c) * std::log2(double(c));
  }
  double score(const uint8_t* bytes, size_t size) const {
    std::array<uint32_t, 256> counts{};
    for (size_t i = 0; i < size; ++i) ++counts[bytes[i]];
    double sum = 0;
    for (uint32_t c : counts) sum += terms_[c];
    return -sum;
  }

 private:
  std::vector<double> terms_;
};

// Counts distinct pairs of adjacent bytes; `stamps` marks pairs seen under `generation`.
class BigramCounter {
 public:
  BigramCounter() : stamps_(65536, 0) {}
  size_t count(const uint8_t* bytes, size_t size) {
    ++generation_;
    size_t distinct = 0;
    for (size_t i = 1; i < size; ++i) {
      uint32_t& stamp = stamps_[(unsigned(bytes[i - 1]) << 8) | bytes[i]];
      if (stamp != generation_) {
        stamp = generation_;
        ++distinct;
      }
    }
    return distinct;
  }

 private:
  std::vector<uint32_t> stamps_;
  uint32_t generation_ = 0;
};

}  // namespace

std::string_view strategy_name(FilterStrategy strategy) {
  switch (strategy) {
    case FilterStrategy::None: return "None";
    case FilterStrategy::Sub: return "Sub";
    case FilterStrategy::Entropy: return "Entropy";
    case FilterStrategy::Bigrams: return "Bigrams";
  }
  return "?";
}

std::vector<uint8_t> filter_image(const Image& image, FilterStrategy strategy) {
  const size_t size = image_row_bytes(image);
  const size_t stride = filter_stride(image.header);
  const size_t height = image.header.height;
  std::vector<uint8_t> out(height * (size + 1));
  const std::vector<uint8_t> zeros(size, 0);
  std::vector<uint8_t> trial(size);
  BigramCounter bigrams;
  const EntropyScorer entropy(strategy == FilterStrategy::Entropy ? size : 0);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = image.pixels.data() + y * size;
    const uint8_t* above = y == 0 ? zeros.data() : row - size;
    uint8_t* target = out.data() + y * (size + 1);
    if (strategy == FilterStrategy::None || strategy == FilterStrategy::Sub) {
      const int type = strategy == FilterStrategy::None ? 0 : 1;
      target[0] = static_cast<uint8_t>(type);
      filter_row(type, row, above, size, stride, target + 1);
      continue;
    }
    double best_score = 0;
    for (int type = 0; type < 5; ++type) {
      uint8_t* bytes = type == 0 ? target + 1 : trial.data();
      filter_row(type, row, above, size, stride, bytes);
      const double score =
          strategy == FilterStrategy::Entropy ? entropy.score(bytes, size) : double(bigrams.count(bytes, size));
      if (type == 0 || score < best_score) {
        best_score = score;
        target[0] = static_cast<uint8_t>(type);
        if (type != 0) std::memcpy(target + 1, bytes, size);
      }
    }
  }
  return out;
}

}  // namespace trevanquil::png
