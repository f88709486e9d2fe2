/*
 * Checks files.clear, which walks the input paths and deletes the files whose name or path matches
 * an include pattern. It answers the number deleted both as message text and as content.
 * clear_params builds the usual single-path parameters, and expect_deleted checks both forms of
 * the count. The tests cover how patterns match and what is kept: folders, pipes, link targets and
 * names that are not UTF-8. They also cover which parameters are read, and show that every pattern
 * is validated before anything is deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command_calls.h"
#include "support/test_support.h"
#include "tree_fixture.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// Path patterns default to an empty array, so most calls match by name alone.
Json clear_params(const std::string& path, Json names, Json paths = Json::array()) {
  return {{"input_paths", {path}}, {"includes", {{"name_patterns", std::move(names)}, {"path_patterns", std::move(paths)}}}};
}

// The count comes back twice, as the decimal message and as the numeric content.
void expect_deleted(const CommandResult& result, int count) {
  EXPECT_EQ(result.message, std::to_string(count));
  EXPECT_EQ(result.content, count);
}

// Patterns search anywhere in the name: tmp matches both a.tmp and tmp_report.pdf, while \.tmp$
// anchors to the end. Matching is case sensitive unless the pattern opens with the (?i) flag. Each
// case gets a fresh folder because the previous case deleted files.
TEST(FilesClear, NamePatternsAreUnanchoredAndCaseSensitive) {
  struct Case {
    std::string pattern;
    std::vector<std::string> gone;
  } cases[] = {
      {"tmp", {"a.tmp", "tmp_report.pdf"}},
      {"\\.tmp$", {"a.tmp"}},
      {"TMP", {}},
      {"(?i)TMP", {"a.tmp", "tmp_report.pdf"}},
  };
  for (const auto& c : cases) {
    TempDir temp;
    for (const char* name : {"a.tmp", "tmp_report.pdf", "keep.txt"}) write_file(temp / name, "x");
    expect_deleted(call_ok("files.clear", clear_params(temp.path(), {c.pattern})), static_cast<int>(c.gone.size()));
    for (const char* name : {"a.tmp", "tmp_report.pdf", "keep.txt"}) {
      const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
      EXPECT_EQ(fs::exists(temp / name), !gone) << c.pattern << " " << name;
    }
  }
}

TEST(FilesClear, PathPatternsSeeTheFolderTextAndFoldersStay) {
  TempDir temp;
  fs::create_directories(temp / "a/cache/x");
  write_file(temp / "a/cache/x/1.bin", "1");
  write_file(temp / "a/cache/2.bin", "2");
  write_file(temp / "a/3.bin", "3");
  expect_deleted(call_ok("files.clear", clear_params(temp / "a/", Json::array(), {"/cache/"})), 2);
  EXPECT_TRUE(fs::is_directory(temp / "a/cache/x"));
  EXPECT_TRUE(fs::exists(temp / "a/3.bin"));
}

// Links to folders inside the tree are not entered: a link to the home folder must not
// get it emptied. A matching link to a file goes as a link; the cycle ends the walk.
TEST(FilesClear, LinksInsideTheTreeAreNotFollowedIntoFolders) {
  TreeFixture tree;
  expect_deleted(call_ok("files.clear", clear_params(tree.root, {"\\.tmp$"})), 2);
  EXPECT_FALSE(fs::exists(tree.root + "/sub/deeper/c.tmp"));
  EXPECT_FALSE(fs::is_symlink(tree.root + "/file_link.tmp"));
  EXPECT_EQ(read_file(tree.outside + "/keep.tmp"), "keep");
  // The name that is not UTF-8 cannot be matched as text and stays.
  EXPECT_TRUE(fs::exists(tree.root + "/name\xff.tmp"));
  // A given path is followed, though.
  expect_deleted(call_ok("files.clear", clear_params(tree.root + "/to_outside", {"keep"})), 1);
  EXPECT_FALSE(fs::exists(tree.outside + "/keep.tmp"));
}

// A string input_paths or a non-array paths is refused, and leaving out input_paths is refused
// too. An input_dir of 5 is accepted and deletes nothing. A missing path deletes nothing, and with
// no includes nothing matches. paths adds folders next to an empty input_paths, and input_file
// names a single file.
TEST(FilesClear, CandidatesAndTheirFaults) {
  TempDir temp;
  write_file(temp / "a.tmp", "x");
  const Json includes = {{"name_patterns", {"tmp"}}};
  EXPECT_EQ(call_error("files.clear", {{"input_paths", "x"}, {"includes", includes}}), "input_paths must be an array");
  EXPECT_EQ(call_error("files.clear", {{"input_paths", Json::array()}, {"paths", 1}}), "paths must be an array");
  EXPECT_EQ(call_error("files.clear", {{"includes", includes}}), "Missing parameter `input_paths`");
  expect_deleted(call_ok("files.clear", {{"input_dir", 5}, {"includes", includes}}), 0);
  expect_deleted(call_ok("files.clear", {{"input_paths", {temp / "missing"}}, {"includes", includes}}), 0);
  expect_deleted(call_ok("files.clear", {{"input_paths", {temp.path()}}}), 0);
  EXPECT_TRUE(fs::exists(temp / "a.tmp"));
  expect_deleted(call_ok("files.clear", {{"input_paths", Json::array()}, {"paths", {temp.path()}}, {"includes", includes}}), 1);
  write_file(temp / "b.tmp", "x");
  expect_deleted(call_ok("files.clear", {{"input_file", temp / "b.tmp"}, {"includes", includes}}), 1);
}

// Elements that are not strings, and empty strings, are refused with their JSON kind. A syntax
// error carries the regex message between two lines of 79 tildes, so the last 82 characters are a
// newline, the tildes, a newline and the closing parenthesis. a.tmp still exists after every
// refusal.
TEST(FilesClear, PatternFaultsComeBeforeAnyDelete) {
  TempDir temp;
  write_file(temp / "a.tmp", "x");
  EXPECT_EQ(call_error("files.clear", clear_params(temp.path(), {"tmp", 5})), "Invalid include name patterns:Number(5)");
  EXPECT_EQ(call_error("files.clear", clear_params(temp.path(), {""})), "Invalid include name patterns:String(\"\")");
  EXPECT_EQ(call_error("files.clear", clear_params(temp.path(), {"tmp"}, {nullptr})), "Invalid include path patterns:Null");
  const std::string syntax = call_error("files.clear", clear_params(temp.path(), {"(unclosed"}, {5}));
  EXPECT_EQ(syntax.rfind("Invalid include name patterns:String(\"(unclosed\"),error:Syntax(\n" + std::string(79, '~') + "\n", 0), 0u)
      << syntax;
  EXPECT_EQ(syntax.substr(syntax.size() - 82), "\n" + std::string(79, '~') + "\n)");
  EXPECT_TRUE(fs::exists(temp / "a.tmp"));
}

// Elements are checked one at a time in array order, each string being compiled, so whichever
// fault comes first is reported. All name patterns are checked before any path pattern.
TEST(FilesClear, TheFirstBadElementInArrayOrderDecidesTheMessage) {
  TempDir temp;
  write_file(temp / "a.tmp", "x");
  const std::string syntax = "error:Syntax(";
  const struct {
    Json names, paths;
    std::string begins;
  } cases[] = {
      // A pattern that does not compile, ahead of an element of the wrong type, is named.
      {{"(", 5}, Json::array(), "Invalid include name patterns:String(\"(\")," + syntax},
      {{5, "("}, Json::array(), "Invalid include name patterns:Number(5)"},
      {{"tmp", "[", ""}, Json::array(), "Invalid include name patterns:String(\"[\")," + syntax},
      // Every name pattern comes before any path pattern.
      {{"tmp", "("}, {nullptr}, "Invalid include name patterns:String(\"(\")," + syntax},
      {{"tmp"}, {"(", nullptr}, "Invalid include path patterns:String(\"(\")," + syntax},
      {{"tmp"}, {"x", true, "("}, "Invalid include path patterns:Bool(true)"},
  };
  for (const auto& c : cases) {
    const std::string error = call_error("files.clear", clear_params(temp.path(), c.names, c.paths));
    EXPECT_EQ(error.rfind(c.begins, 0), 0u) << c.names << " " << c.paths << ": " << error;
  }
  EXPECT_TRUE(fs::exists(temp / "a.tmp"));
}

// The named pipe matches tmp but is neither a file nor a folder, so only a.tmp is counted and the
// pipe remains.
TEST(FilesClear, PipesAreNeitherFilesNorFolders) {
  TempDir temp;
  fs::create_directories(temp / "d");
  write_file(temp / "d/a.tmp", "x");
  ASSERT_EQ(mkfifo((temp / "d/pipe.tmp").c_str(), 0600), 0);
  expect_deleted(call_ok("files.clear", clear_params(temp / "d", {"tmp"})), 1);
  EXPECT_TRUE(fs::exists(temp / "d/pipe.tmp"));
}

}  // namespace
