// The file side: in place, attributes, links, write failures, missing folders, progress lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "image/png_optimize/png_optimize.h"
#include "log/log.h"
#include "png_lossless_check.h"
#include "png_test_files.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// A copy of one of the fixtures (made once for all tests here) as folder/name.
std::string copy_fixture(const std::string& fixture, const TempDir& folder, const std::string& name) {
  static TempDir fixtures;
  static const std::vector<std::string> paths = make_png_fixtures(fixtures / "all");
  for (const auto& path : paths) {
    if (std::filesystem::path(path).stem() == fixture) {
      std::filesystem::copy_file(path, folder / name);
      return folder / name;
    }
  }
  throw std::runtime_error("fixture missing: " + fixture);
}

// A smooth image that shrinks a lot.
std::string make_gradient(const TempDir& folder, const std::string& name) {
  return copy_fixture("gradient_256", folder, name);
}

struct stat stat_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

void set_times(const std::string& path, time_t access, time_t modification) {
  const struct timespec times[2] = {{access, 123456789}, {modification, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PngOptimizeInPlace, KeepsModeAndTimesAndReplacesTheContent) {
  TempDir folder;
  const std::string path = make_gradient(folder, "image.png");
  const std::string original = read_file(path);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  set_times(path, 1000000000, 1200000000);

  auto answer = optimize_png(path, path);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(*answer, path);
  const struct stat info = stat_of(path);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(info.st_mtim.tv_nsec, 987654321);
  EXPECT_EQ(info.st_atim.tv_sec, 1000000000);
  EXPECT_LT(read_file(path).size(), original.size());
  expect_lossless(original, read_file(path));
  EXPECT_EQ(folder_entries(folder.path()), (std::vector<std::string>{"image.png"}));
}

TEST(PngOptimizeInPlace, SeparateOutputGetsTheInputsModeAndTimes) {
  TempDir folder;
  const std::string input = make_gradient(folder, "image.png");
  ASSERT_EQ(::chmod(input.c_str(), 0604), 0);
  set_times(input, 1100000000, 1300000000);
  ASSERT_TRUE(optimize_png(input, folder / "out.png").ok());
  const struct stat info = stat_of(folder / "out.png");
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(info.st_mtim.tv_sec, 1300000000);
}

TEST(PngOptimizeInPlace, LinkedOutputReplacesTheFileBehindTheLink) {
  TempDir folder;
  const std::string real = make_gradient(folder, "real.png");
  const std::string original = read_file(real);
  std::filesystem::create_symlink("real.png", folder / "link.png");
  ASSERT_TRUE(optimize_png(folder / "link.png", folder / "link.png").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
  EXPECT_LT(read_file(real).size(), original.size());
  expect_lossless(original, read_file(real));
}

TEST(PngOptimizeInPlace, HardLinkedFileIsWrittenInPlaceSoAllNamesSeeIt) {
  TempDir folder;
  const std::string path = make_gradient(folder, "a.png");
  const std::string original = read_file(path);
  ASSERT_EQ(::link(path.c_str(), (folder / "b.png").c_str()), 0);
  const ino_t inode = stat_of(path).st_ino;
  ASSERT_TRUE(optimize_png(path, path).ok());
  EXPECT_EQ(stat_of(path).st_ino, inode);
  EXPECT_EQ(read_file(folder / "b.png"), read_file(path));
  expect_lossless(original, read_file(path));
}

// A file-size limit makes every write past it fail, as a full disk would.
TEST(PngOptimizeInPlace, WriteFailureLeavesTheOriginalWhole) {
  TempDir folder;
  // Noise: its optimised form is several kilobytes, more than the limit lets through.
  const std::string path = copy_fixture("colours_under_alpha0_many", folder, "image.png");
  const std::string original = read_file(path);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto answer = optimize_png(path, path);
    const bool says_write_failed = !answer.ok() && answer.message().rfind("Failed to write the output file: ", 0) == 0;
    ::_exit(says_write_failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported as a write failure";
  EXPECT_TRUE(read_file(path) == original) << "the original changed";
  EXPECT_EQ(folder_entries(folder.path()), (std::vector<std::string>{"image.png"}));
}

TEST(PngOptimizeOutput, MissingFolderFailsAndCreatesNothing) {
  TempDir folder;
  const std::string input = make_gradient(folder, "image.png");
  auto answer = optimize_png(input, folder / "missing/out.png");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "Failed to write the output file: No such file or directory (os error 2)");
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(PngOptimizeOutput, ProgressLinesGoToTheLogAtInfo) {
  TempDir folder;
  const std::string input = make_gradient(folder, "image.png");
  std::vector<std::string> lines;
  const int sink = logging::add_capture_sink([&](const logging::LogRecord& record) {
    if (record.level == logging::Level::Info && record.target == "kestrix::image::png_optimize") {
      lines.emplace_back(record.message);
    }
  });
  ASSERT_TRUE(optimize_png(input, folder / "out.png").ok());
  logging::remove_capture_sink(sink);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "Processing: " + input);
  EXPECT_EQ(lines.back(), "Output: " + folder / "out.png");
  const bool has_saving = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("% decrease)") != std::string::npos;
  });
  EXPECT_TRUE(has_saving);
}

}  // namespace
