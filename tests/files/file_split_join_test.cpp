/*
 * Checks file.binary.split and file.binary.join together. Split reads input_file, writes numbered
 * parts into output_dir and lists them in output_paths. Join takes the .001 part, gathers the
 * following numbers until one is missing, and writes them back as one file. patterned gives each
 * test the same pseudo-random bytes, and part_sizes reads the sizes of the parts a call lists. The
 * tests cover round trips, part sizes and names, empty and zero cases, numbering past 999,
 * chunk_size limits, and refusals that protect the input, the parts and files behind links.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command_calls.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// A linear congruential generator seeded with 12345. Each byte is bits 16 to 23 of the state,
// since the char cast keeps only the low eight bits of state >> 16. The same size always gives the
// same content, so a result can be compared against a fresh copy.
std::string patterned(size_t size) {
  std::string content(size, '\0');
  uint32_t state = 12345;
  for (auto& byte : content) {
    state = state * 1103515245 + 12345;
    byte = static_cast<char>(state >> 16);
  }
  return content;
}

// fs::file_size throws for a path that does not exist, so a listed part that was never written
// fails the test.
std::vector<uint64_t> part_sizes(const std::vector<std::string>& parts) {
  std::vector<uint64_t> sizes;
  for (const auto& part : parts) sizes.push_back(fs::file_size(part));
  return sizes;
}

// Chunk sizes fall below, at and above 8192 bytes, on inputs smaller and larger than 1 MiB, plus a
// one-byte chunk that makes 20000 parts. Each case gets its own TempDir, so parts from one case
// never join into another.
TEST(SplitJoin, RoundTripsByteForByteForEveryChunkSize) {
  struct Case {
    size_t file_size;
    uint64_t chunk_size;
  } cases[] = {{20000, 5000}, {20000, 8192}, {20000, 1048576}, {2500000, 5000},
               {2500000, 8192}, {2500000, 1048576}, {20000, 1}};
  for (const auto& c : cases) {
    TempDir temp;
    const std::string input = temp / "movie.mkv";
    const std::string content = patterned(c.file_size);
    write_file(input, content);
    auto split = call_ok("file.binary.split",
                         {{"input_file", input}, {"chunk_size", c.chunk_size}, {"output_dir", temp / "parts"}});
    ASSERT_FALSE(split.output_paths.empty());
    // Split answers null content. With only input_file, join writes beside the parts, under the
    // part's name without its .001.
    EXPECT_EQ(split.content, nullptr);
    EXPECT_EQ(split.output_paths.front(), temp / "parts/movie.mkv.001");
    auto joined = call_ok("file.binary.join", {{"input_file", split.output_paths.front()}});
    EXPECT_EQ(joined.output_paths, std::vector<std::string>{temp / "parts/movie.mkv"});
    EXPECT_TRUE(read_file(temp / "parts/movie.mkv") == content) << c.file_size << " by " << c.chunk_size;
  }
}

// The sizes match reading 8192 bytes at a time and ending a part either at chunk_size or at the
// end of each read, so no part spans two reads. That gives 8192 = 5000 + 3192 twice, then 3616
// from the last read, bytes 16384 to 20000. Without chunk_size the parts are 1 MiB: 2500000 = 2 ×
// 1048576 + 402848.
TEST(SplitJoin, PartSizesFollowTheReadBuffer) {
  TempDir temp;
  write_file(temp / "a.bin", patterned(20000));
  auto small = call_ok("file.binary.split", {{"input_file", temp / "a.bin"}, {"chunk_size", 5000}, {"output_dir", temp / "s"}});
  EXPECT_EQ(part_sizes(small.output_paths), (std::vector<uint64_t>{5000, 3192, 5000, 3192, 3616}));
  write_file(temp / "b.bin", patterned(2500000));
  auto big = call_ok("file.binary.split", {{"input_file", temp / "b.bin"}, {"output_dir", temp / "d"}});
  EXPECT_EQ(big.output_paths,
            (std::vector<std::string>{temp / "d/b.bin.001", temp / "d/b.bin.002", temp / "d/b.bin.003"}));
  EXPECT_EQ(part_sizes(big.output_paths), (std::vector<uint64_t>{1048576, 1048576, 402848}));
}

// A part is named by the stem, a dot, the extension without its dot, then the number. README has
// no extension and gives README..001. .gitignore counts as a stem with no extension, giving
// .gitignore..001, and archive.tar.gz keeps .gz. The trailing slash of o/ adds no second slash.
TEST(SplitJoin, PartNamesKeepTheStemAndExtension) {
  TempDir temp;
  for (const char* name : {"README", "archive.tar.gz", ".gitignore"}) write_file(temp / name, "12345");
  EXPECT_EQ(call_ok("file.binary.split", {{"input_file", temp / "README"}, {"output_dir", temp.path()}}).output_paths,
            std::vector<std::string>{temp / "README..001"});
  EXPECT_EQ(call_ok("file.binary.split", {{"input_file", temp / "archive.tar.gz"}, {"output_dir", temp / "o/"}}).output_paths,
            std::vector<std::string>{temp / "o/archive.tar.gz.001"});
  EXPECT_EQ(call_ok("file.binary.split", {{"input_file", temp / ".gitignore"}, {"output_dir", temp.path()}}).output_paths,
            std::vector<std::string>{temp / ".gitignore..001"});
}

// An empty input or a chunk_size of 0 makes no parts and no error, though output_dir is still
// created. Join then finds no .001 part and refuses.
TEST(SplitJoin, EmptyInputOrZeroChunkMakesNoPartsAndJoinFindsNone) {
  TempDir temp;
  write_file(temp / "empty.bin", "");
  write_file(temp / "full.bin", "data");
  auto empty = call_ok("file.binary.split", {{"input_file", temp / "empty.bin"}, {"output_dir", temp / "out"}});
  EXPECT_TRUE(empty.output_paths.empty());
  EXPECT_TRUE(fs::is_directory(temp / "out"));
  auto zero = call_ok("file.binary.split", {{"input_file", temp / "full.bin"}, {"chunk_size", 0}, {"output_dir", temp / "out"}});
  EXPECT_TRUE(zero.output_paths.empty());
  EXPECT_TRUE(fs::is_empty(temp / "out"));
  EXPECT_EQ(call_error("file.binary.join", {{"input_file", temp / "out/empty.bin.001"}}), "Not found .001 file");
}

// A thousand parts and more: part 1000 follows part 999, not part 100.
TEST(SplitJoin, PartNumbersBeyondThreeDigitsJoinInOrder) {
  TempDir temp;
  const std::string content = patterned(1203);
  write_file(temp / "x.bin", content);
  auto split = call_ok("file.binary.split", {{"input_file", temp / "x.bin"}, {"chunk_size", 1}, {"output_dir", temp / "p"}});
  ASSERT_EQ(split.output_paths.size(), 1203u);
  EXPECT_EQ(split.output_paths[999], temp / "p/x.bin.1000");
  call_ok("file.binary.join", {{"input_file", temp / "p/x.bin.001"}, {"output_file", temp / "joined.bin"}});
  EXPECT_TRUE(read_file(temp / "joined.bin") == content);
}

// chunk_size must be a JSON integer: 1048576.0 has an integral value but is refused like 1.5, a
// negative, a string and null. The bound is the largest signed 64-bit value, so UINT64_MAX is
// refused while INT64_MAX passes, and a 3-byte input then makes one 3-byte part. A folder as input
// is not a file, and output_dir has no default.
TEST(SplitJoin, ChunkSizeMustBeANonNegativeIntegerThatFitsAFile) {
  TempDir temp;
  write_file(temp / "a.bin", "abc");
  for (const Json& bad : {Json(1.5), Json(-1), Json("1024"), Json(nullptr), Json(1048576.0)}) {
    EXPECT_EQ(call_error("file.binary.split", {{"input_file", temp / "a.bin"}, {"chunk_size", bad}, {"output_dir", temp.path()}}),
              "chunk_size must be an integer")
        << bad.dump();
  }
  const std::string huge = call_error(
      "file.binary.split", {{"input_file", temp / "a.bin"}, {"chunk_size", UINT64_MAX}, {"output_dir", temp / "h"}});
  EXPECT_EQ(huge, "chunk_size must be at most 9223372036854775807");
  // The largest allowed size is streamed, never allocated.
  auto one = call_ok("file.binary.split",
                     {{"input_file", temp / "a.bin"}, {"chunk_size", INT64_MAX}, {"output_dir", temp / "h"}});
  EXPECT_EQ(part_sizes(one.output_paths), std::vector<uint64_t>{3});
  EXPECT_EQ(call_error("file.binary.split", {{"input_file", temp.path()}, {"output_dir", temp / "h"}}), "Not a file");
  EXPECT_EQ(call_error("file.binary.split", {{"input_file", temp / "a.bin"}}), "Missing parameter: output_dir");
}

// Join must start at .001, and output_file, when given, must be a string; none of these refusals
// touches the existing m.bin. With an empty output_file the default m.bin is replaced, and a
// nested folder for output_file is created. For a.001.001 the file a ends up holding x, the
// content of a.001, so the series was taken from the text before the first .001.
TEST(SplitJoin, JoinRefusalsAndDefaults) {
  TempDir temp;
  write_file(temp / "m.bin.001", "one-");
  write_file(temp / "m.bin.002", "two-");
  write_file(temp / "m.bin.004", "four");
  write_file(temp / "m.bin", "old output that must be replaced");
  EXPECT_EQ(call_error("file.binary.join", {{"input_file", temp / "m.bin.002"}}), "Not found .001 file");
  EXPECT_EQ(call_error("file.binary.join", {{"input_file", temp / "m.bin.001"}, {"output_file", nullptr}}),
            "Invalid parameter `output_file`");
  EXPECT_EQ(call_error("file.binary.join", {{"input_file", temp / "gone.bin.001"}}), "Not found .001 file");
  EXPECT_EQ(read_file(temp / "m.bin"), "old output that must be replaced");
  // The gap at 003 ends the gathering; an empty output_file means the default.
  call_ok("file.binary.join", {{"input_file", temp / "m.bin.001"}, {"output_file", ""}});
  EXPECT_EQ(read_file(temp / "m.bin"), "one-two-");
  call_ok("file.binary.join", {{"input_file", temp / "m.bin.001"}, {"output_file", temp / "new/dir/out.bin"}});
  EXPECT_EQ(read_file(temp / "new/dir/out.bin"), "one-two-");
  write_file(temp / "a.001", "x");
  write_file(temp / "a.001.001", "y");
  call_ok("file.binary.join", {{"input_file", temp / "a.001.001"}});
  EXPECT_EQ(read_file(temp / "a"), "x");
}

// The output may not be a part, whether named directly, reached through a symbolic link, or the
// .001 input itself. Every refusal leaves the parts as they were.
TEST(SplitJoin, JoinIntoOneOfItsOwnPartsIsRefused) {
  TempDir temp;
  write_file(temp / "m.bin.001", "one-");
  write_file(temp / "m.bin.002", "two-");
  fs::create_symlink(temp / "m.bin.002", temp / "alias");
  for (const std::string& output : {temp / "m.bin.002", temp / "alias", temp / "m.bin.001"}) {
    const std::string error = call_error("file.binary.join", {{"input_file", temp / "m.bin.001"}, {"output_file", output}});
    EXPECT_NE(error.find("one of the parts"), std::string::npos) << error;
  }
  EXPECT_EQ(read_file(temp / "m.bin.001"), "one-");
  EXPECT_EQ(read_file(temp / "m.bin.002"), "two-");
}

// The part's name is a hard link to the input, so the same file is detected even though the paths
// differ, and the input keeps its bytes.
TEST(SplitJoin, SplitNeverWritesAPartOverItsInput) {
  TempDir temp;
  write_file(temp / "in.bin", "abcdef");
  fs::create_directory(temp / "out");
  fs::create_hard_link(temp / "in.bin", temp / "out/in.bin.001");
  const std::string error = call_error("file.binary.split", {{"input_file", temp / "in.bin"}, {"chunk_size", 2}, {"output_dir", temp / "out"}});
  EXPECT_NE(error.find("overwrite the input"), std::string::npos) << error;
  EXPECT_EQ(read_file(temp / "in.bin"), "abcdef");
}

// A link standing at a part's name could lead anywhere: it is refused, never written through.
TEST(SplitJoin, SplitRefusesALinkStandingInTheOutputFolder) {
  TempDir temp;
  write_file(temp / "in.bin", "abcdef");
  write_file(temp / "elsewhere/victim.txt", "precious");
  fs::create_directory(temp / "out");
  fs::create_symlink(temp / "elsewhere/victim.txt", temp / "out/in.bin.002");
  const std::string error = call_error("file.binary.split", {{"input_file", temp / "in.bin"}, {"chunk_size", 2}, {"output_dir", temp / "out"}});
  EXPECT_EQ(error, "Not following the symbolic link that stands there: \"" + (temp / "out/in.bin.002") + "\"");
  EXPECT_EQ(read_file(temp / "elsewhere/victim.txt"), "precious");
  EXPECT_TRUE(fs::is_symlink(temp / "out/in.bin.002"));
  EXPECT_EQ(read_file(temp / "in.bin"), "abcdef");
}

}  // namespace
