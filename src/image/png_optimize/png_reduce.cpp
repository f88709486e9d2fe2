#include "image/png_optimize/png_reduce.h"

#include <algorithm>
#include <array>

#include "image/png_optimize/png_chunks.h"

namespace trevanquil::png {
namespace {

Image reshaped(const Image& image, uint8_t colour_type, uint8_t bit_depth) {
  Image out;
  out.header = image.header;
  out.header.colour_type = colour_type;
  out.header.bit_depth = bit_depth;
  out.colour = image.colour;
  out.colour_rewritten = true;
  out.pixels.assign(static_cast<size_t>(row_bytes(out.header, out.header.width)) * out.header.height, 0);
  return out;
}

// No significant-bits value may exceed the new depth.
void clamp_sbit(std::optional<std::string>& sbit, unsigned depth) {
  if (!sbit) return;
  for (char& c : *sbit) c = static_cast<char>(std::min<unsigned>(static_cast<uint8_t>(c), depth));
}

std::string u16_data(std::initializer_list<unsigned> values) {
  std::string out;
  for (unsigned v : values) append_u16(out, static_cast<uint16_t>(v));
  return out;
}

// 16-bit values of a tRNS or bKGD chunk, each narrowed to 8 bits; nothing when one cannot be.
std::optional<std::string> narrow_u16_chunk(const std::string& data) {
  std::string out;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    if (data[i] != data[i + 1]) return std::nullopt;
    append_u16(out, static_cast<uint8_t>(data[i]));
  }
  return out;
}

}  // namespace

bool colour_chunks_well_formed(const Image& image) {
  const ColourChunks& c = image.colour;
  const uint8_t type = image.header.colour_type;
  const size_t grey_or_rgb = type == RGB || type == RGBA ? 6 : 2;
  if (c.trns && type != PALETTE && (type == GREY_ALPHA || type == RGBA || c.trns->size() != grey_or_rgb)) {
    return false;
  }
  if (c.bkgd && c.bkgd->size() != (type == PALETTE ? 1 : grey_or_rgb)) return false;
  const size_t sbit_sizes[7] = {1, 0, 3, 3, 2, 0, 4};
  if (c.sbit && c.sbit->size() != sbit_sizes[type]) return false;
  if (type == PALETTE) {
    if (!c.plte || c.plte->empty() || c.plte->size() % 3 != 0 || c.plte->size() > 768) return false;
    if (c.hist && c.hist->size() != c.plte->size() / 3 * 2) return false;
  } else if (c.hist) {
    return false;
  }
  return true;
}

std::optional<Image> reduce_16_to_8(const Image& image) {
  if (image.header.bit_depth != 16) return std::nullopt;
  const std::vector<uint8_t>& pixels = image.pixels;
  for (size_t i = 0; i < pixels.size(); i += 2) {
    if (pixels[i] != pixels[i + 1]) return std::nullopt;
  }
  Image out = reshaped(image, image.header.colour_type, 8);
  for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = pixels[2 * i];
  for (auto* chunk : {&out.colour.trns, &out.colour.bkgd}) {
    if (!*chunk) continue;
    auto narrowed = narrow_u16_chunk(**chunk);
    if (!narrowed) return std::nullopt;
    *chunk = std::move(narrowed);
  }
  clamp_sbit(out.colour.sbit, 8);
  return out;
}

std::optional<Image> reduce_colour_to_grey(const Image& image) {
  const Header& h = image.header;
  if ((h.colour_type != RGB && h.colour_type != RGBA) || image.colour.plte) return std::nullopt;
  const bool alpha = h.colour_type == RGBA;
  const unsigned depth = h.bit_depth;
  const size_t channels = alpha ? 4 : 3;
  const size_t in_row = image_row_bytes(image);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    for (size_t x = 0; x < h.width; ++x) {
      const unsigned r = get_sample(row, x * channels, depth);
      if (get_sample(row, x * channels + 1, depth) != r || get_sample(row, x * channels + 2, depth) != r) {
        return std::nullopt;
      }
    }
  }
  Image out = reshaped(image, alpha ? GREY_ALPHA : GREY, h.bit_depth);
  for (auto* chunk : {&out.colour.trns, &out.colour.bkgd}) {
    if (!*chunk) continue;
    const std::string& c = **chunk;
    if (c.substr(0, 2) != c.substr(2, 2) || c.substr(0, 2) != c.substr(4, 2)) return std::nullopt;
    *chunk = c.substr(0, 2);
  }
  if (out.colour.sbit) {
    const std::string& s = *out.colour.sbit;
    std::string grey(1, static_cast<char>(largest_sbit(s, 3)));
    if (alpha) grey.push_back(s[3]);
    out.colour.sbit = grey;
  }
  const size_t out_row = image_row_bytes(out);
  const size_t out_channels = alpha ? 2 : 1;
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    uint8_t* target = out.pixels.data() + y * out_row;
    for (size_t x = 0; x < h.width; ++x) {
      put_sample(target, x * out_channels, depth, get_sample(row, x * channels, depth));
      if (alpha) put_sample(target, x * 2 + 1, depth, get_sample(row, x * channels + 3, depth));
    }
  }
  return out;
}

std::optional<Image> reduce_opaque_alpha(const Image& image) {
  const Header& h = image.header;
  if ((h.colour_type != GREY_ALPHA && h.colour_type != RGBA) || image.colour.trns) return std::nullopt;
  const size_t channels = size_t(channel_count(h.colour_type));
  const unsigned depth = h.bit_depth;
  const unsigned opaque = (1u << depth) - 1;
  const size_t in_row = image_row_bytes(image);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    for (size_t x = 0; x < h.width; ++x) {
      if (get_sample(row, x * channels + channels - 1, depth) != opaque) return std::nullopt;
    }
  }
  Image out = reshaped(image, h.colour_type == RGBA ? RGB : GREY, h.bit_depth);
  if (out.colour.sbit) out.colour.sbit->pop_back();
  const size_t sample_bytes = depth / 8;
  const size_t keep = (channels - 1) * sample_bytes;
  const uint8_t* source = image.pixels.data();
  uint8_t* target = out.pixels.data();
  const size_t pixel_count = size_t{h.width} * h.height;
  for (size_t i = 0; i < pixel_count; ++i) {
    std::copy_n(source + i * channels * sample_bytes, keep, target + i * keep);
  }
  return out;
}

std::optional<Image> reduce_grey_depth(const Image& image) {
  const Header& h = image.header;
  if (h.colour_type != GREY || h.bit_depth > 8) return std::nullopt;
  const unsigned depth = h.bit_depth;
  std::array<bool, 256> used{};
  const size_t in_row = image_row_bytes(image);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    for (size_t x = 0; x < h.width; ++x) used[get_sample(row, x, depth)] = true;
  }
  std::vector<unsigned> extra;  // values of tRNS and bKGD, which must fit as well
  for (const auto* chunk : {&image.colour.trns, &image.colour.bkgd}) {
    if (*chunk) extra.push_back(read_u16(**chunk, 0));
  }
  const unsigned max_value = (1u << depth) - 1;
  unsigned best = depth;
  for (unsigned candidate : {4u, 2u, 1u}) {
    if (candidate >= depth) continue;
    const unsigned factor = max_value / ((1u << candidate) - 1);
    bool fits = true;
    for (unsigned v = 0; v <= max_value && fits; ++v) fits = !used[v] || v % factor == 0;
    for (unsigned v : extra) fits = fits && v <= max_value && v % factor == 0;
    if (fits) best = candidate;
  }
  if (best == depth) return std::nullopt;
  const unsigned factor = max_value / ((1u << best) - 1);
  Image out = reshaped(image, GREY, static_cast<uint8_t>(best));
  for (auto* chunk : {&out.colour.trns, &out.colour.bkgd}) {
    if (*chunk) *chunk = u16_data({read_u16(**chunk, 0) / factor});
  }
  clamp_sbit(out.colour.sbit, best);
  const size_t out_row = image_row_bytes(out);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    uint8_t* target = out.pixels.data() + y * out_row;
    for (size_t x = 0; x < h.width; ++x) put_sample(target, x, best, get_sample(row, x, depth) / factor);
  }
  return out;
}

std::vector<Image> reduction_candidates(Image image) {
  std::vector<Image> candidates;
  if (!colour_chunks_well_formed(image)) {
    candidates.push_back(std::move(image));
    return candidates;
  }
  auto apply = [&image](auto reduce) {
    if (auto reduced = reduce(image)) image = std::move(*reduced);
  };
  apply(reduce_16_to_8);
  apply(reduce_colour_to_grey);
  apply(reduce_opaque_alpha);
  switch (image.header.colour_type) {
    case PALETTE:
      apply(reduce_palette);
      if (auto grey = reduce_palette_to_grey(image)) {
        auto lower = reduce_grey_depth(*grey);
        candidates.push_back(lower ? std::move(*lower) : std::move(*grey));
      }
      break;
    case GREY: apply(reduce_grey_depth); break;
    default:
      if (auto palette = reduce_to_palette(image)) candidates.push_back(std::move(*palette));
      break;
  }
  candidates.push_back(std::move(image));
  return candidates;
}

}  // namespace trevanquil::png
