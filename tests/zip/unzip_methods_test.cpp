// Every compression method, from archives made by real tools, extracts byte-identical.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "commands/zip_cmd.h"
#include "lib/zip/zip_archive.h"
#include "support/test_support.h"
#include "zip/zip_fixtures.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

struct MethodCase {
  const char* label;
  uint16_t method;
  // Makes archive.zip in the folder from big.bin and small.txt there.
  std::string command_line;  // empty: made by make_zip.py with `python_method`
  const char* python_method;
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.label; }

uint16_t first_entry_method(const std::string& zip_path) {
  const int fd = ::open(zip_path.c_str(), O_RDONLY);
  auto archive = zip::ZipArchive::open(fd);
  uint16_t method = 0xFFFF;
  if (archive) {
    for (size_t i = 0; i < archive->size(); ++i) {
      if (archive->entry(i).name == "big.bin") method = archive->entry(i).method;
    }
  }
  ::close(fd);
  return method;
}

class UnzipMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(UnzipMethods, ExtractByteIdentical) {
  const MethodCase& c = GetParam();
  TempDir dir;
  // Long runs (Deflate64's 16-bit lengths), far matches, and noise (stored blocks).
  std::string noise(48 * 1024, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 17 ^ i * 7);
  const std::string big = sample_bytes(600 * 1024, 7) + std::string(70000, 'z') + noise + sample_bytes(50000, 8);
  const std::string small = "small text\n";
  write_file(dir / "src/big.bin", big);
  write_file(dir / "src/small.txt", small);
  const std::string zip_path = dir / "archive.zip";
  if (c.command_line.empty()) {
    make_zip(zip_path, Json{{"entries",
                             {{{"name", "big.bin"}, {"data_file", dir / "src/big.bin"}, {"method", c.python_method}},
                              {{"name", "small.txt"}, {"text", small}, {"method", c.python_method}}}}});
  } else {
    run_in(dir / "src", c.command_line);
  }
  ASSERT_EQ(first_entry_method(zip_path), c.method) << "the tool did not use the method under test";

  auto answer = zip_unzip_file(Json{{"input_file", zip_path}, {"output_dir", dir / "out"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(read_file(dir / "out/big.bin"), big);
  EXPECT_EQ(read_file(dir / "out/small.txt"), small);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, UnzipMethods,
    ::testing::Values(
        MethodCase{"stored_by_zip", 0, "zip -q -0 ../archive.zip big.bin small.txt", nullptr},
        MethodCase{"deflate_by_zip", 8, "zip -q -9 ../archive.zip big.bin small.txt", nullptr},
        MethodCase{"deflate64_by_7z", 9, "7z a -tzip -mm=Deflate64 -mx=9 ../archive.zip big.bin small.txt >/dev/null",
                   nullptr},
        MethodCase{"bzip2_by_7z", 12, "7z a -tzip -mm=BZip2 ../archive.zip big.bin small.txt >/dev/null", nullptr},
        MethodCase{"lzma_by_7z", 14, "7z a -tzip -mm=LZMA ../archive.zip big.bin small.txt >/dev/null", nullptr},
        MethodCase{"lzma_with_end_marker_by_python", 14, "", "lzma"},
        MethodCase{"bzip2_by_python", 12, "", "bzip2"},
        MethodCase{"zstd_by_zstd_tool", 93, "", "zstd"},
        MethodCase{"zip64_by_zip", 8, "zip -q -fz ../archive.zip big.bin small.txt", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(UnzipZip64, ForcedZip64RecordsFromPythonExtract) {
  TempDir dir;
  const std::string data = sample_bytes(100000, 3);
  write_file(dir / "data.bin", data);
  make_zip(dir / "a.zip", Json{{"force_zip64", true},
                               {"entries", {{{"name", "d/data.bin"}, {"data_file", dir / "data.bin"}, {"method", "deflate"}}}}});
  auto answer = zip_unzip_file(Json{{"input_path", dir / "a.zip"}, {"output_dir", dir / "out"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(read_file(dir / "out/d/data.bin"), data);
}

TEST(UnzipZip64, EndRecordFromZipOfManyEntriesExtracts) {
  // Over 65535 entries need the ZIP64 end record for their count.
  TempDir dir;
  make_zip(dir / "many.zip", [] {
    Json entries = Json::array();
    for (int i = 0; i < 65600; ++i) entries.push_back({{"name", "d" + std::to_string(i % 7) + "/"}});
    entries.push_back({{"name", "last.txt"}, {"text", "end"}});
    return Json{{"entries", entries}};
  }());
  auto answer = zip_unzip_file(Json{{"input_file", dir / "many.zip"}, {"output_dir", dir / "out"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(read_file(dir / "out/last.txt"), "end");
}

}  // namespace
