// Files whose headers claim 20000 x 20000 pixels or more fail with "Memory limit
// exceeded" before the decoder reserves anything: the process never grows by the size
// claimed.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <tiffio.h>

#include "image/format_fixtures.h"
#include "image/image_decode.h"
#include "image/image_fixtures.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

std::string little16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string little32(uint32_t v) { return little16(static_cast<uint16_t>(v)) + little16(static_cast<uint16_t>(v >> 16)); }
// The high byte comes first, as in JPEG markers.
std::string big16(uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v)}; }

// It overwrites in place: the file keeps its length.
void put(std::string& bytes, size_t at, const std::string& value) { bytes.replace(at, value.size(), value); }

// It returns the first fixture of the format, or an empty string when there is none.
std::string fixture_of(const std::string& format) {
  for (auto& fixture : test::make_format_fixtures()) {
    if (fixture.format == format) return fixture.bytes;
  }
  return {};
}

// The fixture of a format with the bytes at `at` replaced by `value`.
std::string patched(const std::string& format, size_t at, const std::string& value) {
  std::string bytes = fixture_of(format);
  put(bytes, at, value);
  return bytes;
}

std::string huge_jpeg() {
  std::string bytes = test::make_jpeg(16, 16, 3);
  // After the SOF0 marker come a 2-byte length and a 1-byte precision, so height sits at +5 and
  // width at +7.
  const size_t sof = bytes.find("\xFF\xC0");
  put(bytes, sof + 5, big16(20000) + big16(20000));
  return bytes;
}

std::string huge_exr() {
  std::string bytes = fixture_of("exr");
  // "dataWindow", its zero byte, "box2i" and its zero byte make 17 bytes; a 4-byte size and the
  // two minima (8 bytes) follow, so the write lands on the inclusive maxima.
  const size_t window = bytes.find(std::string("dataWindow\0box2i\0", 17));
  put(bytes, window + 17 + 4 + 8, little32(19999) + little32(19999));
  return bytes;
}

std::string huge_webp() {
  // A lossless stream header: 14-bit width and height minus one, alpha flag, version 0.
  const uint32_t bits = (16383u) | (16383u << 14) | (1u << 28);
  const std::string stream = std::string("\x2f", 1) + little32(bits) + std::string(16, '\0');
  const std::string chunk = "VP8L" + little32(static_cast<uint32_t>(stream.size())) + stream;
  // The RIFF size counts "WEBP" plus the whole chunk.
  return "RIFF" + little32(static_cast<uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

std::string huge_tiff() {
  test::TempDir dir;
  const std::string path = dir / "huge.tiff";
  // The directory claims 20000 rows with one row per strip, but only row 0 is written, so the file
  // stays small.
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 20000);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 20000);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
  std::vector<uint8_t> row(20000 * 3, 7);
  TIFFWriteScanline(tif, row.data(), 0, 0);
  TIFFClose(tif);
  return test::read_file(path);
}

std::string huge_ico() {
  const std::string png = test::png_claiming_size(65536, 65536, 8, 6);
  return little16(0) + little16(1) + little16(1) + std::string{0, 0, 0, 0} + little16(1) + little16(32) +
         little32(static_cast<uint32_t>(png.size())) + little32(22) + png;
}

// ru_maxrss is the process's peak resident size, in kilobytes on Linux.
long peak_resident_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(HugeHeaders, EveryFormatRefusesBeforeReserving) {
  const struct {
    std::string extension;
    std::string bytes;
  } cases[] = {
      {"png", test::png_claiming_size(20000, 20000, 8, 6)},
      {"png", test::png_claiming_size(2147483647, 2147483647, 16, 6)},
      {"jpeg", huge_jpeg()},
      {"webp", huge_webp()},
      {"tiff", huge_tiff()},
      {"gif", patched("gif", 6, little16(20000) + little16(20000))},
      {"exr", huge_exr()},
      {"qoi", "qoif" + test::big_endian32(20000) + test::big_endian32(20000) + std::string("\x04\x00", 2) +
                  std::string(7, '\0') + "\x01"},
      {"bmp", patched("bmp", 18, little32(20000) + little32(20000))},
      {"tga", patched("tga", 12, little16(20000) + little16(20000))},
      {"hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 20000 +X 20000\n" + std::string(64, '\0')},
      {"ico", huge_ico()},
      {"dds", patched("dds", 12, little32(20000) + little32(20000))},
      {"pnm", "P6\n20000 20000\n255\n" + std::string(64, '\0')},
      {"pnm", "P7\nWIDTH 4294967295\nHEIGHT 4294967295\nDEPTH 4\nMAXVAL 65535\nENDHDR\n"},
      {"farbfeld", "farbfeld" + test::big_endian32(20000) + test::big_endian32(20000)},
  };
  // The peak only grows, so the difference counts growth above whatever was reached before the
  // loop.
  const long before = peak_resident_kib();
  for (const auto& c : cases) {
    auto decoded = decode_image_bytes(c.bytes, c.extension);
    ASSERT_FALSE(decoded) << c.extension;
    EXPECT_EQ(decoded.message(), "Memory limit exceeded") << c.extension;
  }
  // A decoder that reserved the claimed size (well over a gigabyte) and touched it
  // would show here; the fixtures themselves need a few megabytes.
  EXPECT_LT(peak_resident_kib() - before, 64 * 1024);
}

}  // namespace
}  // namespace trevanquil
