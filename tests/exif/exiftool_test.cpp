/*
 * Tests run_exiftool with a registry built from a test definition pack. It runs once against an
 * installed exiftool and otherwise against a shell script. The script answers the -ver probe,
 * writes its arguments to a file, then runs a body chosen per case. The cases fix how odd output,
 * failures and exit codes become answers or error messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../definitions/definition_pack.h"
#include "exif_images.h"
#include "functions/tool/tool_registry.h"
#include "lib/exiftool.h"
#include "support/test_programs.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

const std::string NOT_AVAILABLE = "Tool `tool.exe.exiftool` not available, please install it first.";

// exe_config plus -ver as the version probe, which the StandIn script answers.
Json exiftool_config(const std::string& program) {
  Json config = exe_config(program);
  config["bin"]["version_arguments"] = {"-ver"};
  return config;
}

// A registry holding "tool.exe.exiftool" that runs `program`.
class ExifToolPack {
 public:
  explicit ExifToolPack(const std::string& program) {
    pack_.add("executables", "exiftool", exiftool_config(program));
    auto loaded = load_tools();
    EXPECT_TRUE(loaded.ok()) << loaded.message();
  }

 private:
  DefinitionPack pack_;
};

TEST(RunExifTool, ToolNotInstalledIsLoggedAndReported) {
  DefinitionPack empty;
  // load_tools succeeds but registers no exiftool, so the call fails and the same message is
  // logged at ERROR level.
  ASSERT_TRUE(load_tools().ok());
  LogCapture log;
  auto answer = run_exiftool("/tmp/whatever.jpg");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), NOT_AVAILABLE);
  EXPECT_TRUE(log.has("ERROR " + NOT_AVAILABLE));
}

TEST(RunExifTool, RealExifToolDescribesTheFile) {
  ExifToolPack tool("/usr/bin/exiftool");
  TempDir dir;
  write_file(dir / "photo.jpg", jpeg_with(exif_tiff(std::string("2023:12:31 23:59:58\0", 20))));
  auto answer = run_exiftool(dir / "photo.jpg");
  ASSERT_TRUE(answer.ok()) << answer.message();
  ASSERT_TRUE(answer->is_object()) << answer->dump();
  // Tags come grouped, so DateTimeOriginal sits under "EXIF" and keeps its colons.
  EXPECT_EQ((*answer)["SourceFile"], dir / "photo.jpg");
  EXPECT_EQ((*answer)["EXIF"]["DateTimeOriginal"], "2023:12:31 23:59:58");
}

TEST(RunExifTool, PathStartingWithDashIsNeverAnOption) {
  ExifToolPack tool("/usr/bin/exiftool");
  TempDir dir;
  write_file(dir / "-ver", jpeg_with(exif_tiff(std::string("2023:12:31 23:59:58\0", 20))));
  const auto old_dir = std::filesystem::current_path();
  // The relative name "-ver" only finds the file from its own folder. The old folder is restored
  // before any ASSERT can return early. SourceFile "./-ver" shows the path was prefixed so it
  // cannot be read as the -ver option.
  std::filesystem::current_path(dir.path());
  auto answer = run_exiftool("-ver");
  std::filesystem::current_path(old_dir);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ((*answer)["SourceFile"], "./-ver");
  EXPECT_EQ((*answer)["EXIF"]["DateTimeOriginal"], "2023:12:31 23:59:58");
}

// A stand-in for ExifTool: answers the version probe, records its arguments and then
// does what the test asks.
class StandIn {
 public:
  StandIn() : program_(dir_ / "exiftool"), args_(dir_ / "args") {}
  void answer_with(const std::string& body) {
    // Each call rewrites the script. On -ver it exits with a version before anything else; other
    // calls store one argument per line in args_ and then run body. chmod makes the script
    // executable.
    write_file(program_, "#!/bin/sh\nif [ \"$1\" = -ver ]; then echo 12.57; exit 0; fi\nprintf '%s\\n' \"$@\" > '" +
                             args_ + "'\n" + body + "\n");
    chmod(program_.c_str(), 0755);
  }
  const std::string& program() const { return program_; }
  std::string args() const { return read_file(args_); }

 private:
  TempDir dir_;
  std::string program_;
  std::string args_;
};

TEST(RunExifTool, OddAnswersOfTheTool) {
  StandIn stand_in;
  // The script must exist, with its -ver answer, before the pack is loaded.
  stand_in.answer_with("true");
  ExifToolPack tool(stand_in.program());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"true", "{}"},
      {"printf '  \\n'", "{}"},
      {"echo '[]'", "null"},
      {"echo '{\"a\":1}'", "null"},
      {"echo '\"text\"'", "null"},
      {"echo '[{\"a\":1},{\"b\":2}]'", R"({"a":1})"},
      {"echo boom >&2; exit 1", "ERR: boom"},
      {"exit 3", "ERR: "},
  };
  // Empty or blank output gives an empty object. A parsed answer other than a non-empty array
  // gives null, and an array gives its first element. A failing exit returns the standard error
  // text without its newline, or an empty message when there is none.
  for (const auto& [body, expected] : cases) {
    stand_in.answer_with(body);
    auto answer = run_exiftool("/some/photo.jpg");
    EXPECT_EQ(answer.ok() ? answer->dump() : "ERR: " + answer.message(), expected) << body;
  }
  stand_in.answer_with("echo '[{\"a\":'");
  auto unparsable = run_exiftool("/some/photo.jpg");
  ASSERT_FALSE(unparsable.ok());
  EXPECT_FALSE(unparsable.message().empty());
  // Exactly three arguments, the path last and whole.
  stand_in.answer_with("true");
  ASSERT_TRUE(run_exiftool("/some/odd name -x.jpg").ok());
  EXPECT_EQ(stand_in.args(), "-j\n-g\n/some/odd name -x.jpg\n");
}

}  // namespace
