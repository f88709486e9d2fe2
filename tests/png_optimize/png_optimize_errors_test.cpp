// Bad input: each case fails with a clear text, leaves the input untouched and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "image/png_optimize/png_optimize.h"
#include "png_test_files.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// One 4x2 RGB image, rows filtered with type 0.
std::string good_image_chunks() {
  // Each row is a filter byte 0 followed by 12 bytes: 4 pixels of 3 RGB bytes.
  const std::string rows = std::string(1, '\0') + std::string(12, 'a') + std::string(1, '\0') + std::string(12, 'b');
  return png_chunk("IDAT", zlib_stream(rows));
}

// IHDR for 4 x 2 pixels at depth 8 and colour type 2 (RGB), matching the rows above.
std::string good_png() { return png_file(ihdr_data(4, 2, 8, 2), good_image_chunks()); }

// One bad input: its bytes and the error text expected from optimize_png.
struct BadCase {
  const char* name;
  std::string bytes;
  std::string error;  // the whole text, or its start when `prefix_only`
  bool prefix_only = false;
};

std::vector<BadCase> bad_cases() {
  const std::string good = good_png();
  std::string bogus_length = good;
  // Offset 33 is the 8-byte signature plus the 25-byte IHDR chunk, so this overwrites IDAT's
  // length with 4294967280, above the 2^31 - 1 limit the format sets.
  bogus_length.replace(33, 4, "\xff\xff\xff\xf0");  // the IDAT chunk's length
  std::string overlong = good;
  // 4096 is a valid length but longer than the rest of the file.
  overlong.replace(33, 4, std::string("\0\0\x10\0", 4));
  // Filter types run from 0 to 4, so 5 in the first row is invalid.
  const std::string filtered_with_5 = std::string(1, '\5') + std::string(12, 'a') + std::string(1, '\0') +
                                      std::string(12, 'b');
  // Cases that mention 2^31 - 1 and the 1073741824-byte limit test the boundaries on width and on
  // total image data.
  return {
      {"empty file", "", "Not a PNG file: too small"},
      {"five bytes", "\x89PNG\r", "Not a PNG file: too small"},
      {"JPEG data named .png", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01", 13) + std::string(200, 'x'),
       "Invalid PNG header detected"},
      {"cut in the middle", good.substr(0, good.size() / 2), "Missing data in the file; the file is truncated"},
      {"without IEND", good.substr(0, good.size() - 12), "Missing data in the file; the file is truncated"},
      {"bogus chunk length", bogus_length, "Invalid chunk length 4294967280"},
      {"chunk longer than the file", overlong, "Missing data in the file; the file is truncated"},
      {"zero width", png_file(ihdr_data(0, 2, 8, 2), good_image_chunks()), "Invalid image size 0 x 2"},
      {"width beyond 2^31-1", png_file(ihdr_data(0x80000000u, 2, 8, 2), good_image_chunks()),
       "Invalid image size 2147483648 x 2"},
      {"RGB at 4 bits", png_file(ihdr_data(4, 2, 4, 2), good_image_chunks()), "Invalid colour type 2 with bit depth 4"},
      {"colour type 5", png_file(ihdr_data(4, 2, 8, 5), good_image_chunks()), "Invalid colour type 5 with bit depth 8"},
      {"interlace method 2", png_file(ihdr_data(4, 2, 8, 2, 2), good_image_chunks()), "Unknown interlace method 2"},
      {"short IHDR", std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", "abc") + png_chunk("IEND", ""),
       "Invalid IHDR chunk: wrong length 3"},
      {"largest claimed size", png_file(ihdr_data(0x7fffffff, 0x7fffffff, 16, 6), good_image_chunks()),
       "Image too large: 2147483647 x 2147483647 pixels exceed the limit of 1073741824 bytes of image data"},
      // Within the limit but with hardly any data: fails on the data, without reserving the claimed size.
      {"claimed size without its data", png_file(ihdr_data(30000, 30000, 8, 0), good_image_chunks()),
       "Missing data in the file; the file is truncated"},
      {"APNG", png_file(ihdr_data(4, 2, 8, 2), png_chunk("acTL", std::string(8, '\1')) + good_image_chunks()),
       "Animated PNG (APNG) files are not supported"},
      {"IHDR not first", std::string("\x89PNG\r\n\x1a\n", 8) + good_image_chunks() + png_chunk("IEND", ""),
       "The file does not start with an IHDR chunk"},
      {"no image data", png_file(ihdr_data(4, 2, 8, 2), png_chunk("tEXt", "a\0b")),
       "No image data (IDAT chunk) in the file"},
      {"unknown critical chunk", png_file(ihdr_data(4, 2, 8, 2), png_chunk("CRIT", "") + good_image_chunks()),
       "Unknown critical chunk CRIT"},
      {"palette image without palette", png_file(ihdr_data(4, 2, 8, 3), good_image_chunks()),
       "Missing PLTE chunk in a palette image"},
      {"damaged deflate stream", png_file(ihdr_data(4, 2, 8, 2), png_chunk("IDAT", "x\x9c\xff\xff\xff\xff")),
       "Invalid compressed image data: ", true},
      {"filter type 5", png_file(ihdr_data(4, 2, 8, 2), png_chunk("IDAT", zlib_stream(filtered_with_5))),
       "Invalid filter type 5 in the image data"},
      {"split image data", png_file(ihdr_data(4, 2, 8, 2), good_image_chunks() + png_chunk("tEXt", "a\0b") +
                                                               good_image_chunks()),
       "IDAT chunks are not consecutive"},
  };
}

TEST(PngOptimizeBadInput, FailsClearlyAndTouchesNothing) {
  TempDir folder;
  // Every case reuses the same input and output names, so the output check also shows that no
  // earlier case left a file.
  for (const BadCase& bad : bad_cases()) {
    SCOPED_TRACE(bad.name);
    const std::string input = folder / "image.png";
    const std::string output = folder / "out.png";
    write_file(input, bad.bytes);
    auto answer = optimize_png(input, output);
    ASSERT_FALSE(answer.ok());
    if (bad.prefix_only) {
      EXPECT_EQ(answer.message().substr(0, bad.error.size()), bad.error);
    } else {
      EXPECT_EQ(answer.message(), bad.error);
    }
    EXPECT_TRUE(read_file(input) == bad.bytes);
    EXPECT_FALSE(std::filesystem::exists(output));
    // In place as well: the file stays as it was.
    EXPECT_FALSE(optimize_png(input, input).ok());
    EXPECT_TRUE(read_file(input) == bad.bytes);
  }
}

TEST(PngOptimizeBadInput, WrongChecksumsAloneAreNoError) {
  TempDir folder;
  std::string bytes = good_png();
  // Signature 8 + length 4 + type 4 + IHDR data 13 = 29, the first byte of IHDR's CRC; the file's
  // last byte lies in IEND's CRC.
  bytes[29] = static_cast<char>(bytes[29] ^ 0xff);  // IHDR's CRC
  bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0xff);  // IEND's CRC
  write_file(folder / "image.png", bytes);
  auto answer = optimize_png(folder / "image.png", folder / "out.png");
  ASSERT_TRUE(answer.ok()) << answer.message();
  const std::string out = read_file(folder / "out.png");
  for (const auto& chunk : list_chunks(out)) {
    // Every chunk of the output carries a right checksum again.
    EXPECT_TRUE(out.find(png_chunk(chunk.type, chunk.data)) != std::string::npos) << chunk.type;
  }
}

TEST(PngOptimizeBadInput, MissingInputAndFolderInputHaveTheirTexts) {
  TempDir folder;
  auto missing = optimize_png(folder / "nothing.png", folder / "out.png");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "Failed to open file for reading");
  // A folder as input passes the open step but fails the read, so it gets the read error instead
  // of the open error.
  auto directory = optimize_png(folder.path(), folder / "out.png");
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.message(), "Failed to read from file");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));
}

}  // namespace
