/*
 * Checks the file.info.metadata command with and without ExifTool. When the real program is
 * registered as an executable and the tools are loaded, the answer is an object. It holds
 * SourceFile and the tags grouped by family, such as File.FileName. With an empty definition pack,
 * the call still succeeds with an empty object and logs the error. A path that does not exist is
 * refused outright.
 */
#include <gtest/gtest.h>

#include "../definitions/definition_pack.h"
#include "command_calls.h"
#include "functions/tool/tool_registry.h"
#include "support/test_programs.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// A registry whose "tool.exe.exiftool" is the real ExifTool.
class RealExifTool {
 public:
  RealExifTool() {
    Json config = exe_config("/usr/bin/exiftool");
    config["bin"]["version_arguments"] = {"-ver"};
    pack_.add("executables", "exiftool", config);
    EXPECT_TRUE(load_tools().ok());
  }

 private:
  DefinitionPack pack_;
};

TEST(FileInfoMetadata, RealExifToolGroupsTheTags) {
  RealExifTool tool;
  TempDir temp;
  write_file(temp / "notes.txt", "hello\n");
  const Json content = call_ok("file.info.metadata", {{"input_file", temp / "notes.txt"}}).content;
  ASSERT_TRUE(content.is_object()) << content.dump();
  EXPECT_EQ(content["SourceFile"], temp / "notes.txt");
  EXPECT_EQ(content["File"]["FileName"], "notes.txt");
}

TEST(FileInfoMetadata, MissingToolIsLoggedAndAnswersAnEmptyObject) {
  DefinitionPack empty;
  ASSERT_TRUE(load_tools().ok());
  TempDir temp;
  write_file(temp / "a.txt", "a");
  LogCapture log;
  EXPECT_EQ(call_ok("file.info.metadata", {{"input_path", temp / "a.txt"}}).content, Json::object());
  EXPECT_TRUE(log.has(
      "ERROR Failed to get metadata by exiftool: \"Tool `tool.exe.exiftool` not available, please install it first.\""));
  // A missing file fails with an error rather than the empty object, so the path is checked before
  // the tool is used.
  EXPECT_EQ(call_error("file.info.metadata", {{"input_file", temp / "missing"}}), "Path not exist");
}

}  // namespace
