// What each failure says and what it leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "commands/zip_cmd.h"
#include "lib/zip/zip_archive.h"
#include "support/test_support.h"
#include "zip/zip_fixtures.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// Wraps the unzip command with only the two required params, input_file and output_dir.
CommandAnswer unzip(const std::string& zip_path, const std::string& out) {
  return zip_unzip_file(Json{{"input_file", zip_path}, {"output_dir", out}});
}

// Error messages put file paths in double quotes, so expectations are built with this.
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// Entries are extracted in order until the password-protected third one, so the first two files
// stay on disk when the command refuses.
TEST(UnzipFailures, ThirdEntryEncryptedByZipWritesTwoFilesThenRefuses) {
  TempDir dir;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) write_file(dir / ("src/" + std::string(name)), name);
  run_in(dir / "src", "zip -q ../e.zip one.txt two.txt && zip -q -P secret ../e.zip three.txt");
  auto answer = unzip(dir / "e.zip", dir / "out");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "unsupported Zip archive: Password required to decrypt file");
  EXPECT_EQ(list_tree(dir / "out"), (std::vector<std::string>{"one.txt", "two.txt"}));
}

// AES entries made by 7z get the same refusal message as zip's password-protected entry, and
// nothing is written.
TEST(UnzipFailures, AesEntriesBy7zAreRefused) {
  TempDir dir;
  write_file(dir / "src/a.txt", sample_bytes(5000, 1));
  run_in(dir / "src", "7z a -tzip -psecret -mem=AES256 ../aes.zip a.txt >/dev/null");
  auto answer = unzip(dir / "aes.zip", dir / "out");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "unsupported Zip archive: Password required to decrypt file");
  EXPECT_TRUE(list_tree(dir / "out").empty());
}

// bad.txt always follows ok.txt, so ok.txt is extracted before the damaged entry fails. A wrong
// CRC or a declared size of 20 for 16 bytes still writes all 16 bytes before the error. A declared
// size of 10 leaves the file empty. An unknown method number, a damaged local header signature or
// the encryption flag is refused before bad.txt is created.
TEST(UnzipFailures, DamagedEntriesTable) {
  struct Case {
    const char* label;
    Json patch;
    std::string (*message)(const std::string& target);
    const char* written;  // what the damaged entry's file holds afterwards, nullptr: no file
  };
  const std::string data = "0123456789abcdef";
  const Case cases[] = {
      {"crc_mismatch", {{"crc", 12345}},
       [](const std::string& t) { return "Failed to copy file " + quoted(t) + ": Invalid checksum"; }, "0123456789abcdef"},
      {"data_past_declared_size", {{"size", 10}},
       [](const std::string& t) { return "Failed to copy file " + quoted(t) + ": Entry data runs past its declared size"; },
       ""},
      {"data_short_of_declared_size", {{"size", 20}},
       [](const std::string& t) {
         return "Failed to copy file " + quoted(t) + ": Entry data ends before its declared size";
       },
       "0123456789abcdef"},
      {"unknown_method", {{"method", 6}},
       [](const std::string&) { return std::string("unsupported Zip archive: Compression method not supported"); },
       nullptr},
      {"local_header_damaged", {{"local_signature", 0}},
       [](const std::string&) { return std::string("invalid Zip archive: Invalid local file header"); }, nullptr},
      {"encrypted_flag", {{"flags_or", 1}},
       [](const std::string&) { return std::string("unsupported Zip archive: Password required to decrypt file"); },
       nullptr},
  };
  // Each case gets its own folder, so files left by one case cannot satisfy another case's checks.
  for (const Case& c : cases) {
    TempDir dir;
    make_zip(dir / "d.zip", Json{{"entries",
                                  {{{"name", "ok.txt"}, {"text", "fine"}},
                                   {{"name", "bad.txt"}, {"text", data}, {"patch", c.patch}}}}});
    auto answer = unzip(dir / "d.zip", dir / "out");
    ASSERT_FALSE(answer.ok()) << c.label;
    EXPECT_EQ(answer.message(), c.message(dir / "out/bad.txt")) << c.label;
    EXPECT_EQ(read_file(dir / "out/ok.txt"), "fine") << c.label;
    if (c.written) EXPECT_EQ(read_file(dir / "out/bad.txt"), c.written) << c.label;
    else EXPECT_FALSE(std::filesystem::exists(dir / "out/bad.txt")) << c.label;
  }
}

// For a deflated entry, the checksum is compared only after the whole 200000-byte output has been
// written, so the file holds all the data even though the command fails.
TEST(UnzipFailures, CompressedCrcMismatchWritesTheWholeFile) {
  TempDir dir;
  const std::string data = sample_bytes(200000, 9);
  write_file(dir / "data.bin", data);
  make_zip(dir / "c.zip", Json{{"entries", {{{"name", "data.bin"}, {"data_file", dir / "data.bin"},
                                             {"method", "deflate"}, {"patch", {{"crc", 1}}}}}}});
  auto answer = unzip(dir / "c.zip", dir / "out");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "Failed to copy file " + quoted(dir / "out/data.bin") + ": Invalid checksum");
  EXPECT_EQ(read_file(dir / "out/data.bin"), data);
}

// Both a missing input and a text file create the output folder before failing, and leave it
// empty. The missing file's message ends with the OS error text and number.
TEST(UnzipFailures, InputProblemsLeaveAnEmptyOutputFolder) {
  TempDir dir;
  write_file(dir / "text.zip", "this is not an archive at all, just text\n");
  auto missing = unzip(dir / "nothing.zip", dir / "out1");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(),
            "Failed to open file " + quoted(dir / "nothing.zip") + ": No such file or directory (os error 2)");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out1"));

  auto text = unzip(dir / "text.zip", dir / "out2");
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.message().rfind("Failed to read zip archive " + quoted(dir / "text.zip") + ": invalid Zip archive: ", 0),
            0u)
      << text.message();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out2"));
  EXPECT_TRUE(list_tree(dir / "out2").empty());
}

// With either required param missing, the command fails before touching the disk, so the temporary
// folder stays empty.
TEST(UnzipFailures, ParametersAreCheckedBeforeAnythingIsCreated) {
  TempDir dir;
  auto no_output = zip_unzip_file(Json{{"input_file", dir / "a.zip"}});
  ASSERT_FALSE(no_output.ok());
  EXPECT_EQ(no_output.message(), "Missing parameter: output_dir");
  auto no_input = zip_unzip_file(Json{{"output_dir", dir / "out"}});
  ASSERT_FALSE(no_input.ok());
  EXPECT_EQ(no_input.message(), "Missing parameter: input_file");
  EXPECT_TRUE(list_tree(dir.path()).empty());
}

TEST(UnzipFailures, OutputFolderThatIsAFileFails) {
  TempDir dir;
  write_file(dir / "plain", "x");
  // a.zip never exists, yet the error is about the directory, so the output folder is created
  // before the input is opened.
  auto answer = unzip(dir / "a.zip", dir / "plain/out");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "Failed to create directory " + quoted(dir / "plain/out") + ": Not a directory (os error 20)");
}

TEST(UnzipFailures, TruncatedAndCutArchivesFailCleanly) {
  TempDir dir;
  write_file(dir / "data.bin", sample_bytes(300000, 5));
  run_in(dir.path(), "zip -q -9 whole.zip data.bin");
  const std::string whole = read_file(dir / "whole.zip");
  // Every cut drops at least the archive's last byte, and with it part of the end record that sits
  // at the tail. Zero, 10 bytes, half and all but 30 or 1 bytes must each fail.
  for (size_t keep : {size_t{0}, size_t{10}, whole.size() / 2, whole.size() - 30, whole.size() - 1}) {
    write_file(dir / "cut.zip", whole.substr(0, keep));
    auto answer = unzip(dir / "cut.zip", dir / "out");
    EXPECT_FALSE(answer.ok()) << keep;
  }
  // The data cut out of the middle while the directory stays: a copy failure.
  std::string holed = whole;
  // Removes 1000 bytes starting at offset 100.
  holed.erase(100, 1000);
  write_file(dir / "holed.zip", holed);
  auto answer = unzip(dir / "holed.zip", dir / "out3");
  ASSERT_FALSE(answer.ok());
  EXPECT_FALSE(answer.message().empty());
}

// A repeated name keeps the place of its first entry but takes the later entry's data: two
// entries, and entry 0 is "x" with the 3-byte "333".
TEST(ZipReader, DuplicateKeepsTheFirstPlaceAndMultiDiskIsRefused) {
  TempDir dir;
  make_zip(dir / "d.zip", Json{{"entries",
                                {{{"name", "x"}, {"text", "1"}}, {{"name", "y"}, {"text", "2"}},
                                 {{"name", "x"}, {"text", "333"}}}}});
  // ZipArchive::open works on a raw descriptor, which the test closes itself once it has read the
  // entries.
  const int fd = ::open((dir / "d.zip").c_str(), O_RDONLY);
  auto archive = zip::ZipArchive::open(fd);
  ASSERT_TRUE(archive.ok()) << archive.message();
  ASSERT_EQ(archive->size(), 2u);
  EXPECT_EQ(archive->entry(0).name, "x");
  EXPECT_EQ(archive->entry(0).uncompressed_size, 3u);
  EXPECT_EQ(archive->entry(1).name, "y");
  ::close(fd);

  std::string bytes = read_file(dir / "d.zip");
  // An end record is 22 bytes when the archive has no comment, so it starts 22 bytes from the end,
  // and its disk-number field comes after the 4-byte signature.
  bytes[bytes.size() - 22 + 4] = 1;  // this disk's number in the end record
  write_file(dir / "multi.zip", bytes);
  auto answer = unzip(dir / "multi.zip", dir / "out");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "Failed to read zip archive " + quoted(dir / "multi.zip") +
                                  ": unsupported Zip archive: Support for multi-disk files is not implemented");
}

TEST(ZipReader, AnEndRecordSignatureInsideTheCommentIsNotTaken) {
  TempDir dir;
  // The comment holds a signature followed by 18 bytes, enough to look like a whole 22-byte end
  // record, and then more text. The reader must still find the real record for the extraction to
  // succeed.
  make_zip(dir / "c.zip", Json{{"comment", std::string("PK\x05\x06") + std::string(18, '\x01') + " trailing"},
                               {"entries", {{{"name", "kept.txt"}, {"text", "kept"}}}}});
  auto answer = unzip(dir / "c.zip", dir / "out");
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(read_file(dir / "out/kept.txt"), "kept");
}

// Archives written by zip, by 7z and by make_zip may store a non-ASCII name differently, and each
// must extract it to the same file name.
TEST(ZipReader, NonAsciiNamesFromEachTool) {
  TempDir dir;
  write_file(dir / "src/grüße.txt", "g");
  run_in(dir / "src", "zip -q ../info.zip grüße.txt && 7z a -tzip ../seven.zip grüße.txt >/dev/null");
  make_zip(dir / "py.zip", Json{{"entries", {{{"name", "grüße.txt"}, {"text", "g"}}}}});
  for (const char* archive : {"info.zip", "seven.zip", "py.zip"}) {
    const std::string out = dir / (std::string("out-") + archive);
    auto answer = unzip(dir / archive, out);
    ASSERT_TRUE(answer.ok()) << answer.message();
    EXPECT_EQ(list_tree(out), std::vector<std::string>{"grüße.txt"}) << archive;
  }
}

}  // namespace
