/*
 * Tests the file.exif.get command through the router. Each fixture from exif_images is written to
 * a temporary folder, and the answer or its error text is compared as one string. One TIFF block
 * is wrapped in every container to show that the format is found by content. date_time_display is
 * checked both directly and through the command.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/router.h"
#include "exif_images.h"
#include "lib/exif_reader.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// Nineteen visible characters plus a trailing NUL. The explicit length of 20 is needed because the
// pointer-only constructor would stop at the NUL and drop it.
const std::string CAPTURE_TIME = std::string("2023:12:31 23:59:58\0", 20);

// Folds success and failure into one string, either the compact JSON or "ERR: " plus the message,
// so each case needs only one comparison.
std::string exif_get(const std::string& path, const Json& tags) {
  auto answer = route("file.exif.get", {{"input_file", path}, {"tags", tags}});
  if (!answer.ok()) return "ERR: " + answer.message();
  return answer->content.dump();
}

TEST(ExifGet, EveryContainerGivesItsCaptureTime) {
  TempDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"photo.jpg", jpeg_with(exif_tiff(CAPTURE_TIME))},
      {"photo.png", png_with(exif_tiff(CAPTURE_TIME))},
      {"photo.webp", webp_with(exif_tiff(CAPTURE_TIME))},
      {"photo.tif", exif_tiff(CAPTURE_TIME)},
      {"motorola.tif", exif_tiff(CAPTURE_TIME, true)},
      {"photo.heic", heif_with(exif_tiff(CAPTURE_TIME))},
      // Recognised by content, not by name.
      {"jpeg-named.png", jpeg_with(exif_tiff(CAPTURE_TIME))},
  };
  // The tag is asked for twice yet answered once. "2023:12:31 23:59:58\0" becomes "2023-12-31
  // 23:59:58" in every container, including the big-endian TIFF and the misnamed JPEG.
  for (const auto& [name, bytes] : files) {
    write_file(dir / name, bytes);
    EXPECT_EQ(exif_get(dir / name, {"DateTimeOriginal", "DateTimeOriginal"}),
              R"({"DateTimeOriginal":"2023-12-31 23:59:58"})")
        << name;
  }
}

TEST(ExifGet, TheRealExifToolReadsTheSameFixtures) {
  TempDir dir;
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"a.jpg", jpeg_with(exif_tiff(CAPTURE_TIME))},
           {"a.png", png_with(exif_tiff(CAPTURE_TIME))},
           {"a.webp", webp_with(exif_tiff(CAPTURE_TIME))},
           {"a.tif", exif_tiff(CAPTURE_TIME)}}) {
    write_file(dir / name, bytes);
    // -s3 makes exiftool print the bare value with its stored colons, so the expected text differs
    // from the command's dashed display.
    const auto run = run_process({"exiftool", "-s3", "-DateTimeOriginal", dir / name});
    EXPECT_EQ(run.out, "2023:12:31 23:59:58\n") << name << run.err;
  }
}

TEST(ExifGet, ParametersAndTagsAreChecked) {
  TempDir dir;
  write_file(dir / "photo.jpg", jpeg_with(exif_tiff(CAPTURE_TIME)));
  const std::string photo = dir / "photo.jpg";
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"input_file", photo}, {"tags", Json::array()}}, "{}"},
      {{{"file", photo}, {"tags", {"DateTimeOriginal"}}}, R"({"DateTimeOriginal":"2023-12-31 23:59:58"})"},
      {{{"input_file", photo}, {"tags", {"DateTimeOriginal", "Make"}}}, "ERR: Tag Make not supported"},
      {{{"input_file", photo}, {"tags", {"datetimeoriginal"}}}, "ERR: Tag datetimeoriginal not supported"},
      {{{"input_file", photo}, {"tags", {1}}}, "ERR: Invalid tag name"},
      {{{"input_file", photo}, {"tags", "DateTimeOriginal"}}, "ERR: Missing tags parameter"},
      {{{"input_file", photo}}, "ERR: Missing tags parameter"},
      {{{"tags", Json::array()}}, "ERR: Missing parameter: input_file"},
      {{{"input_file", ""}, {"tags", Json::array()}}, "ERR: Missing value for parameter: input_file"},
      {{{"input_file", dir / "missing.jpg"}, {"tags", Json::array()}},
       "ERR: No such file or directory (os error 2)"},
  };
  // "file" is accepted in place of "input_file" and tag names match case-sensitively. A single
  // unsupported tag fails the whole request, and a tags value that is not an array counts as
  // missing.
  for (const auto& [params, expected] : cases) {
    auto answer = route("file.exif.get", params);
    EXPECT_EQ(answer.ok() ? answer->content.dump() : "ERR: " + answer.message(), expected) << params.dump();
  }
}

TEST(ExifGet, FilesWithoutAUsableBlockGiveClearErrors) {
  TempDir dir;
  std::string broken_jpeg = jpeg_with(exif_tiff(CAPTURE_TIME));
  // jpeg_with first writes 2 start-marker bytes, an 18-byte JFIF segment, 2 marker bytes, 2 length
  // bytes and the 6-byte "Exif\0\0" prefix. So 30 bytes end just before the TIFF block, while the
  // segment length still claims it.
  broken_jpeg.resize(30);
  // A little-endian TIFF header whose first directory, at offset 8, declares 0xFFFF entries but
  // has no entry bytes after the count.
  std::string broken_block = jpeg_with(std::string("II*\0\x08\0\0\0\xFF\xFF", 10));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {png_with(std::nullopt), "ERR: No Exif data found in PNG"},
      {"just some text\n", "ERR: Unknown image format"},
      {"", "ERR: Unknown image format"},
      {std::string("\xFF\xD8\xFF\xD9", 4), "ERR: No Exif data found in JPEG"},
      {broken_jpeg, "ERR: Truncated JPEG segment"},
      {jpeg_with(exif_tiff(std::nullopt)), "ERR: No DateTimeOriginal field found"},
      {heif_with(exif_tiff(std::nullopt)), "ERR: No DateTimeOriginal field found"},
      // The EXIF reader's own text.
      {jpeg_with("not a tiff header"), "ERR: This does not look like a TIFF image"},
  };
  for (const auto& [bytes, expected] : cases) {
    write_file(dir / "file", bytes);
    EXPECT_EQ(exif_get(dir / "file", {"DateTimeOriginal"}), expected) << expected;
  }
  // A directory count that points past the block: an error or no field, never a crash.
  write_file(dir / "file", broken_block);
  // rfind from position 0 only tests whether the answer starts with "ERR: ", leaving the exact
  // wording open.
  EXPECT_EQ(exif_get(dir / "file", {"DateTimeOriginal"}).rfind("ERR: ", 0), 0u);
}

TEST(ExifGet, CaptureTimeDisplayRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string("2024:03:01 10:20:30\0", 20), "2024-03-01 10:20:30"},
      {"2024:03:01 10:20:30+01:00", "2024-03-01 10:20:30"},
      {std::string(19, ' '), "unknown"},
      {"    :  :     :  :  ", "unknown"},
      {std::string("2023:12:31\0", 11), "\"2023:12:31\""},
      {"2024-03-01 10:20:30", "\"2024-03-01 10:20:30\""},
      {"2024:03:01T10:20:30", "\"2024:03:01T10:20:30\""},
      {"2024:0a:01 10:20:30", "\"2024:0a:01 10:20:30\""},
      {std::string("a\"b\\c\xFF\x01\0next\0", 12), "\"a\\\"b\\\\c\\xff\\x01\", \"next\""},
      {"", ""},
  };
  // A 19-character date and time gets dashes in its date part, and anything after the time is
  // dropped. Only spaces, or only the blank separator pattern, reads "unknown", and any other
  // shape is quoted. NUL splits values, which are joined by ", ", with quotes and backslashes
  // escaped and other bytes shown as lowercase \xNN.
  for (const auto& [raw, expected] : cases) EXPECT_EQ(date_time_display(raw), expected) << raw;
  TempDir dir;
  write_file(dir / "blank.jpg", jpeg_with(exif_tiff(std::string(19, ' ') + '\0')));
  EXPECT_EQ(exif_get(dir / "blank.jpg", {"DateTimeOriginal"}), R"({"DateTimeOriginal":"unknown"})");
  // The short date keeps its quotes in the display, so inside the JSON answer they appear escaped.
  write_file(dir / "short.jpg", jpeg_with(exif_tiff(std::string("2023:12:31\0", 11))));
  EXPECT_EQ(exif_get(dir / "short.jpg", {"DateTimeOriginal"}), R"({"DateTimeOriginal":"\"2023:12:31\""})");
}

}  // namespace
