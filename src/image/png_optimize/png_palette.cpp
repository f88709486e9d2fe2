// The palette reductions of png_reduce.h.
#include <algorithm>
#include <unordered_map>

#include "image/png_optimize/png_chunks.h"
#include "image/png_optimize/png_reduce.h"

namespace trevanquil::png {
namespace {

using Rgba = uint32_t;  // r << 24 | g << 16 | b << 8 | a

Rgba make_rgba(unsigned r, unsigned g, unsigned b, unsigned a) { return (r << 24) | (g << 16) | (b << 8) | a; }
unsigned alpha_of(Rgba c) { return c & 0xff; }

uint8_t index_depth(size_t entries) {
  if (entries <= 2) return 1;
  if (entries <= 4) return 2;
  if (entries <= 16) return 4;
  return 8;
}

// Transparent entries first, so tRNS can stop at the last of them; order kept otherwise.
std::vector<Rgba> transparent_first(std::vector<Rgba> entries) {
  std::stable_partition(entries.begin(), entries.end(), [](Rgba c) { return alpha_of(c) != 255; });
  return entries;
}

// Header, PLTE and tRNS of a palette image with the given entries; pixels zeroed.
Image palette_image(const Image& source, const std::vector<Rgba>& entries) {
  Image out;
  out.header = source.header;
  out.header.colour_type = PALETTE;
  out.header.bit_depth = index_depth(entries.size());
  out.colour = source.colour;
  out.colour_rewritten = true;
  std::string plte, trns;
  for (Rgba c : entries) {
    plte.push_back(static_cast<char>(c >> 24));
    plte.push_back(static_cast<char>(c >> 16));
    plte.push_back(static_cast<char>(c >> 8));
    if (alpha_of(c) != 255) trns.push_back(static_cast<char>(alpha_of(c)));
  }
  out.colour.plte = plte;
  out.colour.trns = trns.empty() ? std::nullopt : std::optional<std::string>(trns);
  out.pixels.assign(image_row_bytes(out) * out.header.height, 0);
  return out;
}

// The colours of one row of an 8-bit RGB, RGBA or grey-with-alpha image.
class ColourReader {
 public:
  explicit ColourReader(const Image& image) : type_(image.header.colour_type) {
    if (type_ == RGB && image.colour.trns) {
      const std::string& t = *image.colour.trns;
      const unsigned r = read_u16(t, 0), g = read_u16(t, 2), b = read_u16(t, 4);
      // A value beyond 8 bits matches no pixel.
      has_transparent_ = r <= 255 && g <= 255 && b <= 255;
      transparent_ = make_rgba(r & 0xff, g & 0xff, b & 0xff, 255);
    }
  }
  Rgba at(const uint8_t* row, size_t x) const {
    switch (type_) {
      case RGBA: return make_rgba(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
      case GREY_ALPHA: return make_rgba(row[2 * x], row[2 * x], row[2 * x], row[2 * x + 1]);
      default: {
        const Rgba c = make_rgba(row[3 * x], row[3 * x + 1], row[3 * x + 2], 255);
        return has_transparent_ && c == transparent_ ? c & ~0xffu : c;
      }
    }
  }

 private:
  uint8_t type_;
  Rgba transparent_ = 0;
  bool has_transparent_ = false;
};

}  // namespace

std::optional<Image> reduce_to_palette(const Image& image) {
  const Header& h = image.header;
  const uint8_t type = h.colour_type;
  if (h.bit_depth != 8 || (type != RGB && type != RGBA && type != GREY_ALPHA) || image.colour.plte) {
    return std::nullopt;
  }
  const ColourReader reader(image);
  const size_t in_row = image_row_bytes(image);
  std::unordered_map<Rgba, unsigned> index_of;
  std::vector<Rgba> entries;
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    Rgba last = 0;
    bool have_last = false;
    for (size_t x = 0; x < h.width; ++x) {
      const Rgba c = reader.at(row, x);
      if (have_last && c == last) continue;
      last = c;
      have_last = true;
      if (index_of.emplace(c, 0).second) {
        if (entries.size() == 256) return std::nullopt;
        entries.push_back(c);
      }
    }
  }
  entries = transparent_first(std::move(entries));
  std::optional<unsigned> background;
  if (image.colour.bkgd) {
    const std::string& b = *image.colour.bkgd;
    const unsigned r = read_u16(b, 0), g = type == GREY_ALPHA ? r : read_u16(b, 2),
                   bl = type == GREY_ALPHA ? r : read_u16(b, 4);
    if (r > 255 || g > 255 || bl > 255) return std::nullopt;
    const Rgba wanted = make_rgba(r, g, bl, 0) >> 8;
    for (size_t i = 0; i < entries.size() && !background; ++i) {
      if (entries[i] >> 8 == wanted) background = static_cast<unsigned>(i);
    }
    if (!background) {
      if (entries.size() == 256) return std::nullopt;
      background = static_cast<unsigned>(entries.size());
      entries.push_back(make_rgba(r, g, bl, 255));
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) index_of[entries[i]] = static_cast<unsigned>(i);

  Image out = palette_image(image, entries);
  out.colour.bkgd = background ? std::optional<std::string>(std::string(1, static_cast<char>(*background)))
                               : std::nullopt;
  if (out.colour.sbit) {
    std::string& s = *out.colour.sbit;
    s = type == GREY_ALPHA ? std::string(3, s[0]) : s.substr(0, 3);
  }
  const size_t out_row = image_row_bytes(out);
  const unsigned depth = out.header.bit_depth;
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    uint8_t* target = out.pixels.data() + y * out_row;
    for (size_t x = 0; x < h.width; ++x) put_sample(target, x, depth, index_of[reader.at(row, x)]);
  }
  return out;
}

std::optional<Image> reduce_palette(const Image& image) {
  const Header& h = image.header;
  if (h.colour_type != PALETTE || !image.colour.plte) return std::nullopt;
  const std::string& plte = *image.colour.plte;
  const size_t count = plte.size() / 3;
  const std::string trns = image.colour.trns.value_or("");
  std::vector<Rgba> old_entries(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned alpha = i < trns.size() ? static_cast<uint8_t>(trns[i]) : 255;
    old_entries[i] = make_rgba(static_cast<uint8_t>(plte[3 * i]), static_cast<uint8_t>(plte[3 * i + 1]),
                               static_cast<uint8_t>(plte[3 * i + 2]), alpha);
  }
  std::vector<bool> used(count, false);
  const unsigned depth = h.bit_depth;
  const size_t in_row = image_row_bytes(image);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    for (size_t x = 0; x < h.width; ++x) {
      const unsigned index = get_sample(row, x, depth);
      if (index >= count) return std::nullopt;  // such pixels have no defined colour: leave them be
      used[index] = true;
    }
  }
  if (image.colour.bkgd) {
    const unsigned index = static_cast<uint8_t>((*image.colour.bkgd)[0]);
    if (index >= count) return std::nullopt;
    used[index] = true;
  }
  std::vector<Rgba> entries;
  for (size_t i = 0; i < count; ++i) {
    if (used[i] && std::find(entries.begin(), entries.end(), old_entries[i]) == entries.end()) {
      entries.push_back(old_entries[i]);
    }
  }
  entries = transparent_first(std::move(entries));
  std::vector<unsigned> remap(count, 0);
  for (size_t i = 0; i < count; ++i) {
    if (used[i]) remap[i] = unsigned(std::find(entries.begin(), entries.end(), old_entries[i]) - entries.begin());
  }
  Image out = palette_image(image, entries);
  if (out.colour.plte == image.colour.plte && out.colour.trns == image.colour.trns &&
      out.header.bit_depth == h.bit_depth) {
    return std::nullopt;
  }
  if (out.colour.bkgd) {
    out.colour.bkgd = std::string(1, static_cast<char>(remap[static_cast<uint8_t>((*image.colour.bkgd)[0])]));
  }
  if (image.colour.hist) {
    std::vector<unsigned> counts(entries.size(), 0);
    for (size_t i = 0; i < count; ++i) {
      if (used[i]) counts[remap[i]] = std::min(65535u, counts[remap[i]] + read_u16(*image.colour.hist, 2 * i));
    }
    std::string hist;
    for (unsigned c : counts) append_u16(hist, static_cast<uint16_t>(c));
    out.colour.hist = hist;
  }
  const size_t out_row = image_row_bytes(out);
  const unsigned out_depth = out.header.bit_depth;
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    uint8_t* target = out.pixels.data() + y * out_row;
    for (size_t x = 0; x < h.width; ++x) put_sample(target, x, out_depth, remap[get_sample(row, x, depth)]);
  }
  return out;
}

std::optional<Image> reduce_palette_to_grey(const Image& image) {
  const Header& h = image.header;
  if (h.colour_type != PALETTE || !image.colour.plte || image.colour.hist) return std::nullopt;
  if (image.colour.trns && !image.colour.trns->empty()) return std::nullopt;
  const std::string& plte = *image.colour.plte;
  const size_t count = plte.size() / 3;
  for (size_t i = 0; i < count; ++i) {
    if (plte[3 * i] != plte[3 * i + 1] || plte[3 * i] != plte[3 * i + 2]) return std::nullopt;
  }
  const unsigned depth = h.bit_depth;
  const size_t in_row = image_row_bytes(image);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    for (size_t x = 0; x < h.width; ++x) {
      if (get_sample(row, x, depth) >= count) return std::nullopt;
    }
  }
  Image out;
  out.header = h;
  out.header.colour_type = GREY;
  out.header.bit_depth = 8;
  out.colour = image.colour;
  out.colour.plte.reset();
  out.colour.trns.reset();
  out.colour_rewritten = true;
  if (image.colour.bkgd) {
    const unsigned index = static_cast<uint8_t>((*image.colour.bkgd)[0]);
    if (index >= count) return std::nullopt;
    std::string grey;
    append_u16(grey, static_cast<uint8_t>(plte[3 * index]));
    out.colour.bkgd = grey;
  }
  if (out.colour.sbit) {
    out.colour.sbit = std::string(1, static_cast<char>(largest_sbit(*out.colour.sbit, 3)));
  }
  out.pixels.assign(size_t{h.width} * h.height, 0);
  for (size_t y = 0; y < h.height; ++y) {
    const uint8_t* row = image.pixels.data() + y * in_row;
    uint8_t* target = out.pixels.data() + y * size_t{h.width};
    for (size_t x = 0; x < h.width; ++x) target[x] = static_cast<uint8_t>(plte[3 * get_sample(row, x, depth)]);
  }
  return out;
}

}  // namespace trevanquil::png
