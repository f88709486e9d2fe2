/*
 * Implements expect_lossless by comparing an input PNG with its optimised output at several
 * levels. Both must decode with libpng to the same size and RGBA pixels, and the output must start
 * with a non-interlaced IHDR. Ancillary chunks outside the colour-dependent set must come through
 * with the same content, in the same order and on the same side of the image data.
 * Colour-dependent chunks may change along with the palette, so they are compared by effect: the
 * background as 16-bit RGB, whether sBIT and hIST are present, and the palette ordering rules.
 */
#include "png_lossless_check.h"

#include <gtest/gtest.h>

#include <optional>

#include "png_test_files.h"
#include "reference_decoder.h"

namespace trevanquil::test {
namespace {

// Chunks whose bytes depend on the colour type or palette, which the optimiser may rewrite;
// kept_chunks leaves them out.
bool is_colour_dependent(const std::string& type) {
  return type == "PLTE" || type == "tRNS" || type == "bKGD" || type == "sBIT" || type == "hIST";
}

// Compressed chunks compare by their inflated content, since recompression is allowed.
std::string chunk_content(const TestChunk& chunk) {
  const std::string& data = chunk.data;
  const size_t key_end = data.find('\0');
  // zTXt and iCCP hold a keyword, its null and one method byte before the zlib stream, so the
  // stream starts at key_end + 2; for keyword "Title", key_end is 5 and the first 7 bytes are kept
  // as they are.
  if ((chunk.type == "zTXt" || chunk.type == "iCCP") && key_end != std::string::npos) {
    return data.substr(0, key_end + 2) + inflate_stream(data.substr(key_end + 2));
  }
  // In iTXt the keyword's null is followed by a compression flag (1 means compressed) and a method
  // byte, then language and translated keyword, each ending in a null.
  if (chunk.type == "iTXt" && key_end != std::string::npos && data.size() > key_end + 1 && data[key_end + 1] == 1) {
    const size_t language_end = data.find('\0', key_end + 3);
    const size_t translated_end = data.find('\0', language_end + 1);
    return data.substr(0, translated_end + 1) + inflate_stream(data.substr(translated_end + 1));
  }
  return data;
}

// Ancillary chunks that must pass through, each tagged with its side of the image data.
std::vector<std::string> kept_chunks(const std::string& file) {
  std::vector<std::string> kept;
  bool after_image = false;
  for (const TestChunk& chunk : list_chunks(file)) {
    if (chunk.type == "IDAT") after_image = true;
    if (chunk.type == "IHDR" || chunk.type == "IDAT" || chunk.type == "IEND" || is_colour_dependent(chunk.type)) {
      continue;
    }
    // Tagging each chunk with its side of IDAT makes a chunk moved across the image data show up
    // as a difference; comparing the vectors also compares order.
    kept.push_back((after_image ? "after " : "before ") + chunk.type + ":" + chunk_content(chunk));
  }
  return kept;
}

// Reads count bytes big-endian from offset; bytes 0x01 0x02 give 258.
uint32_t be(const std::string& bytes, size_t offset, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

// The background colour as 16-bit RGB, whatever form the chunk takes.
std::optional<std::vector<uint32_t>> background(const std::string& file) {
  const auto chunks = list_chunks(file);
  // IHDR data holds the bit depth at offset 8 and the colour type at offset 9; chunks[0] is taken
  // to be IHDR.
  const uint8_t depth = static_cast<uint8_t>(chunks[0].data[8]);
  const uint8_t colour_type = static_cast<uint8_t>(chunks[0].data[9]);
  std::string plte;
  for (const auto& chunk : chunks) {
    if (chunk.type == "PLTE") plte = chunk.data;
    if (chunk.type != "bKGD") continue;
    if (colour_type == 3) {
      const size_t index = static_cast<uint8_t>(chunk.data[0]);
      // Palette entries are 8-bit, and times 257 widens them to 16 bits: 0xFF becomes 65535.
      return std::vector<uint32_t>{be(plte, 3 * index, 1) * 257, be(plte, 3 * index + 1, 1) * 257,
                                   be(plte, 3 * index + 2, 1) * 257};
    }
    // Depth 8 gives 65535 / 255 = 257, depth 16 gives 1 and depth 1 gives 65535.
    const uint32_t scale = 65535 / ((1u << depth) - 1);
    if (colour_type == 0 || colour_type == 4) {
      const uint32_t grey = be(chunk.data, 0, 2) * scale;
      return std::vector<uint32_t>{grey, grey, grey};
    }
    return std::vector<uint32_t>{be(chunk.data, 0, 2) * scale, be(chunk.data, 2, 2) * scale,
                                 be(chunk.data, 4, 2) * scale};
  }
  // Without bKGD the result is empty, so both files must agree on having one.
  return std::nullopt;
}

bool has_chunk(const std::string& file, const std::string& type) {
  for (const auto& chunk : list_chunks(file)) {
    if (chunk.type == type) return true;
  }
  return false;
}

// The format's order rules around the palette: some chunks before it, some after it.
void expect_palette_order(const std::string& file) {
  bool palette_seen = false, image_seen = false;
  for (const auto& chunk : list_chunks(file)) {
    const std::string& t = chunk.type;
    if (t == "PLTE") palette_seen = true;
    if (t == "IDAT") image_seen = true;
    // These must come before both PLTE and IDAT, while the group below need only come before IDAT.
    if (t == "cHRM" || t == "gAMA" || t == "iCCP" || t == "sRGB" || t == "sBIT") {
      EXPECT_FALSE(palette_seen || image_seen) << t << " after PLTE or IDAT";
    }
    if (t == "tRNS" || t == "bKGD" || t == "hIST" || t == "PLTE") {
      EXPECT_FALSE(image_seen) << t << " after IDAT";
    }
  }
}

}  // namespace

void expect_lossless(const std::string& input, const std::string& output, bool input_crcs_right) {
  // The input is decoded with checksum checks only when its CRCs are known to be right.
  const DecodedPng before = decode_with_libpng(input, input_crcs_right);
  ASSERT_TRUE(before.ok) << "input: " << before.error;
  const DecodedPng after = decode_with_libpng(output, true);
  ASSERT_TRUE(after.ok) << "output: " << after.error;
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_TRUE(after.rgba == before.rgba) << "pixels differ";
  const auto chunks = list_chunks(output);
  ASSERT_FALSE(chunks.empty());
  EXPECT_EQ(chunks.front().type, "IHDR");
  // IHDR data byte 12 is the interlace method; 0 means not interlaced.
  EXPECT_EQ(chunks.front().data[12], 0) << "output is interlaced";
  EXPECT_EQ(kept_chunks(output), kept_chunks(input));
  EXPECT_EQ(background(output), background(input));
  EXPECT_EQ(has_chunk(output, "sBIT"), has_chunk(input, "sBIT"));
  EXPECT_EQ(has_chunk(output, "hIST"), has_chunk(input, "hIST"));
  expect_palette_order(output);
}

}  // namespace trevanquil::test
