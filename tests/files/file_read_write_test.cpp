/*
 * Checks file.write and file.read in their three formats (text, base64 and bytes), and the base64
 * codec they use. Writes are checked by reading back the raw bytes, and reads by comparing the
 * answer content. Refusals are checked by their exact message, and the case lists are ordered to
 * show which check runs first. One test reads 32 MiB as bytes under a memory cap and walks the
 * answer text number by number instead of building a JSON tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/interface_commands.h"
#include "command_calls.h"
#include "lib/base64.h"
#include "support/memory_limit.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// Each element becomes one byte: integers keep their low eight bits and anything else writes zero.
// Traced: 97 gives 'a'; 98.5, -1 and "x" give 0; and 356 & 0xff = 100 gives 'd'. In the second
// write, 256 gives 0, 300 gives 44 (0x2c) and 255 stays 0xff, and the file's five bytes are
// replaced by three.
TEST(FileWrite, BytesKeepTheLowestEightBitsAndZeroEverythingElse) {
  TempDir temp;
  const std::string path = temp / "out.bin";
  auto result = call_ok("file.write", {{"output_file", path}, {"format", "bytes"},
                                       {"content", Json::array({97, 98.5, -1, 356, "x"})}});
  EXPECT_EQ(result.content, true);
  EXPECT_EQ(result.output_paths, std::vector<std::string>{path});
  EXPECT_EQ(read_file(path), std::string("a\0\0d\0", 5));
  call_ok("file.write", {{"output_file", path}, {"format", "bytes"}, {"content", Json::array({256, 300, 255})}});
  EXPECT_EQ(read_file(path), std::string("\0\x2c\xff", 3));
}

TEST(FileWrite, TextReplacesALongerFileWhole) {
  TempDir temp;
  const std::string path = temp / "note.txt";
  write_file(path, "a much longer old content\r\n");
  // output_path works like output_file. The byte order mark and the CRLF survive unchanged, and
  // nothing of the older, longer content is left after them.
  call_ok("file.write", {{"output_path", path}, {"content", "\xEF\xBB\xBFnew\r\n"}});
  EXPECT_EQ(read_file(path), "\xEF\xBB\xBFnew\r\n");
}

// The list follows the order of the checks: output_file, then the type of format, then the
// presence of content, then its type. The content type depends on format (an array for bytes, a
// string otherwise). After that come the value of format and then base64 decoding, whose own
// messages pass through. No refusal creates the file.
TEST(FileWrite, ParameterFaultsInTheirOrder) {
  TempDir temp;
  const std::string path = temp / "x.txt";
  struct Case {
    Json params;
    std::string error;
  } cases[] = {
      {Json::object(), "Missing parameter: output_file"},
      {{{"output_file", path}, {"format", nullptr}, {"content", "a"}}, "format must be a string"},
      {{{"output_file", path}}, "content is required"},
      {{{"output_file", path}, {"content", nullptr}}, "content must be a string"},
      {{{"output_file", path}, {"format", "base64"}, {"content", 5}}, "content must be a string"},
      {{{"output_file", path}, {"format", "bytes"}, {"content", "abc"}}, "content must be an array"},
      {{{"output_file", path}, {"format", "Text"}, {"content", "a"}},
       "Invalid format: 'Text'. Must be 'text', 'base64' or 'bytes'"},
      {{{"output_file", path}, {"format", "base64"}, {"content", "YWJj-Q=="}}, "Invalid symbol 45, offset 4."},
      {{{"output_file", path}, {"format", "base64"}, {"content", "YWI"}}, "Invalid padding"},
  };
  for (const auto& c : cases) EXPECT_EQ(call_error("file.write", c.params), c.error) << c.params.dump();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The output folder is made before the format is checked, so a refused write still leaves the new
// folders in place while the file itself is not created.
TEST(FileWrite, UnknownFormatStillCreatesTheFolderFirst) {
  TempDir temp;
  const std::string path = temp / "new/dir/x.txt";
  EXPECT_EQ(call_error("file.write", {{"output_file", path}, {"format", "hex"}, {"content", "a"}}),
            "Invalid format: 'hex'. Must be 'text', 'base64' or 'bytes'");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "new/dir"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The link stays a link, the new text lands in its target, and the target's 0755 permission bits
// are kept by the write.
TEST(FileWrite, WritesThroughALinkAndKeepsTheMode) {
  TempDir temp;
  const std::string target = temp / "target.sh";
  write_file(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0755), 0);
  std::filesystem::create_symlink(target, temp / "link.sh");
  call_ok("file.write", {{"output_file", temp / "link.sh"}, {"content", "new"}});
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "link.sh"));
  EXPECT_EQ(read_file(target), "new");
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

// abc is 97, 98, 99, or YWJj in base64. An empty file answers an empty string, an empty base64
// string or an empty array. input_path is taken like input_file.
TEST(FileRead, EveryFormatOfTheSameBytes) {
  TempDir temp;
  write_file(temp / "abc.txt", "abc");
  write_file(temp / "empty", "");
  EXPECT_EQ(call_ok("file.read", {{"input_file", temp / "abc.txt"}}).content, "abc");
  EXPECT_EQ(call_ok("file.read", {{"input_path", temp / "abc.txt"}, {"format", "base64"}}).content, "YWJj");
  EXPECT_EQ(call_ok("file.read", {{"input_file", temp / "abc.txt"}, {"format", "bytes"}}).content,
            Json::array({97, 98, 99}));
  EXPECT_EQ(call_ok("file.read", {{"input_file", temp / "empty"}}).content, "");
  EXPECT_EQ(call_ok("file.read", {{"input_file", temp / "empty"}, {"format", "base64"}}).content, "");
  EXPECT_EQ(call_ok("file.read", {{"input_file", temp / "empty"}, {"format", "bytes"}}).content, Json::array());
}

// 32 MiB as numbers is about 120 MB of answer text; a tree of JSON values for it would
// need over 1 GB, so the cap below fails a regression instead of exhausting the machine.
TEST(FileRead, LargeFileAsBytesIsWrittenStraightIntoTheAnswer) {
  TempAppData app_data;
  const std::string path = app_data.data_home() + "/large.bin";
  std::string bytes(32u << 20, '\0');
  // Fills the file with varying byte values across 0 to 255, so a lost, doubled or shifted number
  // fails the comparison below.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  write_file(path, bytes);
  MemoryLimit limit(512u << 20);
  // The answer comes back as compact text, which is walked directly below rather than parsed into
  // JSON values.
  auto answer = file_function_command_invoke("file.read", to_compact_text(Json{{"input_file", path}, {"format", "bytes"}}));
  ASSERT_TRUE(answer.ok()) << answer.message();
  const std::string_view text = *answer;
  ASSERT_EQ(text.substr(0, 12), "{\"content\":[");
  // Read the numbers back one by one against the file.
  size_t at = 12;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned value = 0;
    while (text[at] >= '0' && text[at] <= '9') value = value * 10 + static_cast<unsigned>(text[at++] - '0');
    ASSERT_EQ(value, static_cast<unsigned char>(bytes[i])) << "byte " << i;
    // Numbers are separated by commas, and the last one is followed by the closing bracket.
    ASSERT_EQ(text[at++], i + 1 < bytes.size() ? ',' : ']') << "byte " << i;
  }
  // After content, the remaining keys follow in the order message, output_paths, status, with an
  // empty message and an empty output_paths.
  EXPECT_EQ(text.substr(at), R"(,"message":"","output_paths":[],"status":"ok"})");
}

// A folder is reported as not found, like a missing file. Text format refuses bytes that are not
// UTF-8, and a null format fails on its type before its value is checked. Bytes format reads the
// same file, giving 0xff at index 3 after the three bytes "ok ".
TEST(FileRead, Refusals) {
  TempDir temp;
  write_file(temp / "bad.txt", "ok \xff no");
  const std::string dir = temp.path();
  EXPECT_EQ(call_error("file.read", {{"input_file", dir}}), "File not found: '" + dir + "'");
  EXPECT_EQ(call_error("file.read", {{"input_file", temp / "missing"}}), "File not found: '" + (temp / "missing") + "'");
  EXPECT_EQ(call_error("file.read", {{"input_file", temp / "bad.txt"}}), "stream did not contain valid UTF-8");
  EXPECT_EQ(call_error("file.read", {{"input_file", temp / "bad.txt"}, {"format", nullptr}}), "format must be a string");
  EXPECT_EQ(call_error("file.read", {{"input_file", temp / "bad.txt"}, {"format", "Text"}}),
            "Invalid format: 'Text'. Must be 'text', 'base64' or 'bytes'");
  EXPECT_EQ(call_ok("file.read", {{"input_file", temp / "bad.txt"}, {"format", "bytes"}}).content[3], 0xff);
}

// Lengths 0 to 259 cover every remainder modulo 3, so each padding case of the encoder is
// round-tripped. Each added byte is i * 37 truncated to a char. One byte encodes with two padding
// signs and two bytes with one.
TEST(Base64, RoundTripsEveryTailLength) {
  std::string bytes;
  for (int i = 0; i < 260; ++i) {
    EXPECT_EQ(*base64_decode(base64_encode(bytes)), bytes) << i;
    bytes += static_cast<char>(i * 37);
  }
  EXPECT_EQ(base64_encode("\xff"), "/w==");
  EXPECT_EQ(base64_encode("ab"), "YWI=");
}

// Messages give the byte value and offset of the first bad symbol. Symbols are checked before
// length: with a newline added, a 5- or 6-character text fails on the newline, not on its length.
// Among lengths that are not a multiple of 4, remainder 1 is an invalid length and remainder 3 is
// invalid padding. A last symbol whose unused low bits are not zero is refused, as is a padding
// sign at the start or between data symbols.
TEST(Base64, DecoderRefusalsNameTheFault) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"YWJj_Q==", "Invalid symbol 95, offset 4."},
      {"YW=j", "Invalid symbol 61, offset 2."},
      {"YWJjZ", "Invalid input length: 5"},
      {"YWJjZ\n", "Invalid symbol 10, offset 5."},
      {"YWJj\n", "Invalid symbol 10, offset 4."},
      {"YWJ", "Invalid padding"},
      {"YQ=", "Invalid padding"},
      {"YR==", "Invalid last symbol 82, offset 1."},
      {"YWK=", "Invalid last symbol 75, offset 2."},
      {"=", "Invalid symbol 61, offset 0."},
      {"YWJj YWJj", "Invalid symbol 32, offset 4."},
  };
  for (const auto& c : cases) {
    auto decoded = base64_decode(c.text);
    ASSERT_FALSE(decoded.ok()) << c.text;
    EXPECT_EQ(decoded.message(), c.error) << c.text;
  }
  EXPECT_EQ(*base64_decode(""), "");
  EXPECT_EQ(*base64_decode("YQ=="), "a");
}

}  // namespace
