// Images built to cost memory or time through their headers: no pixels at all, an icon
// whose PNG grows four times when it becomes RGBA, and valid PNGs full of text chunks or
// holding a large compressed text or profile.
#include <gtest/gtest.h>
#include <zlib.h>

#include "commands/router.h"
#include "image/format_fixtures.h"
#include "image/image_decode.h"
#include "image/image_fixtures.h"
#include "support/memory_limit.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

// Each narrowing cast keeps only the low 8 bits of its shift, so the low byte comes first.
std::string little16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
// The low half goes first, so 0x00010203 becomes the bytes 03 02 01 00.
std::string little32(uint32_t v) { return little16(static_cast<uint16_t>(v)) + little16(static_cast<uint16_t>(v >> 16)); }

// An icon file with one entry: reserved 0, type 1, count 1, then four zero bytes for the entry's
// sizes, palette and reserved field, planes 1, 32 bits per pixel, the PNG's length, and offset 22
// (the 6-byte header plus the 16-byte entry), so the PNG follows at once.
std::string ico_holding(const std::string& png) {
  return little16(0) + little16(1) + little16(1) + std::string{0, 0, 0, 0} + little16(1) + little16(32) +
         little32(static_cast<uint32_t>(png.size())) + little32(22) + png;
}

// compressBound gives the largest size deflate can produce; compress2 at level 9 writes the real
// length back into `size`, which the resize keeps.
std::string deflated(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
  out.resize(size);
  return out;
}

// The PNG with `chunks` put right after its header chunk.
std::string with_chunks_after_header(const std::string& png, const std::string& chunks) {
  // 8 signature bytes, 12 bytes of length, type and CRC, and 13 bytes of header data: offset 33 is
  // where the second chunk starts.
  constexpr size_t AFTER_IHDR = 8 + 12 + 13;
  return png.substr(0, AFTER_IHDR) + chunks + png.substr(AFTER_IHDR);
}

// The GIF with its screen and its first frame both 0 x 0.
void zero_gif_sizes(std::string& gif) {
  // The screen's width and height follow the 6-byte signature at bytes 6 to 9.
  gif.replace(6, 4, little16(0) + little16(0));
  // The flags byte's high bit says a global colour table follows; its low three bits n give
  // 2^(n+1) entries of 3 bytes. With flags 0x81 the table takes 3 << 2 = 12 bytes and the next
  // block starts at 25.
  const auto flags = static_cast<unsigned char>(gif[10]);
  size_t at = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0);
  // After the introducer and label (two bytes), each sub-block is its length byte plus that many
  // bytes, until a zero length ends the extension.
  while (static_cast<unsigned char>(gif[at]) == 0x21) {  // extensions: label, then sub-blocks
    at += 2;
    while (gif[at] != 0) at += static_cast<unsigned char>(gif[at]) + 1;
    ++at;
  }
  // `at` is now on the image descriptor; its left and top take bytes 1 to 4, so width and height
  // are at 5 to 8.
  gif.replace(at + 5, 4, little16(0) + little16(0));
}

// Every case must fail; where a text is given it must match exactly, and a case with no bytes
// takes its format's fixture with the sizes zeroed.
TEST(HostileImages, NoPixelsIsRefusedInEveryFormat) {
  const std::string no_pixels = "Invalid image size: 0x1345718819 has no pixels";
  const struct {
    std::string extension;
    std::string bytes;
    std::string error;  // empty: the format's own decoder refuses it first
  } cases[] = {
      {"farbfeld", "farbfeld" + test::big_endian32(0) + test::big_endian32(1345718819) + std::string(47, '\0'),
       no_pixels},
      {"pnm", "P5\n0 0\n255\n", "Invalid image size: 0x0 has no pixels"},
      {"pnm", "P6\n0 7\n255\n", "Invalid image size: 0x7 has no pixels"},
      {"qoi", "qoif" + test::big_endian32(0) + test::big_endian32(5) + std::string("\x04\x00", 2) +
                  std::string(7, '\0') + "\x01", ""},
      {"png", test::png_claiming_size(0, 5, 8, 6), ""},
      {"ico", ico_holding(test::png_claiming_size(5, 0, 8, 6)), ""},
      {"bmp", "", ""},
      {"tga", "", ""},
      {"dds", "", ""},
      {"gif", "", ""},
  };
  for (const auto& c : cases) {
    std::string bytes = c.bytes;
    if (bytes.empty()) {
      // If a format had several fixtures the last one would be kept.
      for (auto& fixture : test::make_format_fixtures()) {
        if (fixture.format == c.extension) bytes = fixture.bytes;
      }
      // Width and height of the fixture set to 0 where each format keeps them.
      if (c.extension == "bmp") bytes.replace(18, 8, little32(0) + little32(0));
      if (c.extension == "tga") bytes.replace(12, 4, little16(0) + little16(0));
      // DDS keeps height at 12 and width at 16; both become 0, so their order does not matter.
      if (c.extension == "dds") bytes.replace(12, 8, little32(0) + little32(0));
      if (c.extension == "gif") zero_gif_sizes(bytes);
    }
    auto decoded = decode_image_bytes(bytes, c.extension);
    // The message is built only when the assertion fails, that is when decoding succeeded, so
    // `decoded->` is read only then.
    ASSERT_FALSE(decoded) << c.extension << " decoded as " << decoded->width << "x" << decoded->height;
    if (!c.error.empty()) {
      EXPECT_EQ(decoded.message(), c.error) << c.extension;
    }
  }
}

// The same farbfeld file as in the first case, sent through the router: the decoder's text must
// reach the command's answer unchanged.
TEST(HostileImages, TracingAnImageWithNoPixelsAnswersAnError) {
  test::TempAppData app_data;
  const std::string input = app_data.data_home() + "/tall.farbfeld";
  test::write_file(input, "farbfeld" + test::big_endian32(0) + test::big_endian32(1345718819) + std::string(47, '\0'));
  auto answer = route("file.image_to_svg", {{"input_file", input}, {"output_file", app_data.data_home() + "/t.svg"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "Invalid image size: 0x1345718819 has no pixels");
}

// 16384 x 16384 grey is 256 MiB as stored, within the budget, but 1 GiB as RGBA.
TEST(HostileImages, IconPngIsHeldToTheBudgetOfItsRgbaForm) {
  // 768 << 20 bytes is 768 MiB, between the stored 256 MiB and the 1 GiB of RGBA, so only a check
  // on the converted size can refuse it.
  test::MemoryLimit limit(uint64_t{768} << 20);
  auto decoded = decode_image_bytes(ico_holding(test::png_claiming_size(16384, 16384, 8, 0)), "ico");
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.message(), "Memory limit exceeded");
}

// Ancillary chunks put before the pixel data must not change the decoded pixels, however many or
// however large they unpack.
TEST(HostileImages, TextAndProfileChunksDoNotStopAValidPng) {
  const std::string plain = test::make_png(5, 3, PixelLayout::Rgba8);
  auto expected = decode_image_bytes(plain, "png");
  ASSERT_TRUE(expected.ok()) << expected.message();
  std::string many_texts;
  // Keyword "Comment", its zero separator, and a number, so the 5,000 chunks all differ.
  for (int i = 0; i < 5000; ++i) many_texts += test::png_chunk("tEXt", "Comment" + std::string(1, '\0') + std::to_string(i));
  // 100u << 20 is 104,857,600 bytes; deflated, they shrink to a small part of that.
  const std::string zeros(100u << 20, '\0');
  const std::string packed = deflated(zeros);
  // A name, its zero terminator, and compression method 0, which is how both zTXt and iCCP begin.
  const std::string name_and_method = std::string("Big") + '\0' + '\0';
  const struct {
    const char* name;
    std::string chunks;
  } cases[] = {
      {"5,000 text chunks", many_texts},
      {"zTXt of 100 MiB", test::png_chunk("zTXt", name_and_method + packed)},
      {"iCCP of 100 MiB", test::png_chunk("iCCP", name_and_method + packed)},
  };
  for (const auto& c : cases) {
    auto decoded = decode_image_bytes(with_chunks_after_header(plain, c.chunks), "png");
    ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.message();
    EXPECT_EQ(decoded->pixels, expected->pixels) << c.name;
  }
}

}  // namespace
}  // namespace trevanquil
