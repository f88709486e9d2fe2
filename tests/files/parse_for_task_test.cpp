/*
 * Tests the path.parse_for_task command. Each call sends an input_paths array and checks three
 * parts of the answer: the per-path entries, the set of file_exts tokens, and the
 * is_multiple_files and is_multiple_dirs flags. The helper parse runs a call that must succeed and
 * returns its content. The helper tokens_of turns file_exts into a set, so checks ignore order.
 * Link ladders and link cycles come from tree_fixture.h, so walks over linked folders are checked
 * to end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "command_calls.h"
#include "support/test_support.h"
#include "tree_fixture.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// Reads file_exts into a set, so assertions ignore both the order and any repeats of the tokens;
// get throws if an element is not a string.
std::set<std::string> tokens_of(const Json& content) {
  std::set<std::string> tokens;
  for (const auto& token : content["file_exts"]) tokens.insert(token.get<std::string>());
  return tokens;
}

// Fails the test through call_ok if the command answers an error, and hands back only the content
// member.
Json parse(const Json& paths) { return call_ok("path.parse_for_task", {{"input_paths", paths}}).content; }

TEST(ParseForTask, ParameterFaults) {
  EXPECT_EQ(call_error("path.parse_for_task", Json::object()), "Missing input_paths");
  // An input_paths that is not an array gets the same message as a missing one.
  EXPECT_EQ(call_error("path.parse_for_task", {{"input_paths", "a"}}), "Missing input_paths");
  // An empty array is not a fault: it answers empty lists and false for both flags.
  const Json empty = parse(Json::array());
  EXPECT_EQ(empty["paths"], Json::array());
  EXPECT_EQ(empty["file_exts"], Json::array());
  EXPECT_EQ(empty["is_multiple_files"], false);
  EXPECT_EQ(empty["is_multiple_dirs"], false);
}

TEST(ParseForTask, EntriesAndTokensOfFilesAndFolders) {
  TempDir temp;
  write_file(temp / "Photo.JPG", "x");
  write_file(temp / "b.PNG", "x");
  write_file(temp / "a.png", "x");
  fs::create_directories(temp / "photos.2020/inner");
  write_file(temp / "photos.2020/a.png", "x");
  write_file(temp / "photos.2020/b.txt", "x");

  // The same file given twice yields one entry, so repeats are dropped. The entry's ext keeps its
  // case ("JPG") while the token is lower-cased ("jpg"), and a lone file adds "/file".
  const Json one = parse({temp / "Photo.JPG", temp / "Photo.JPG"});
  ASSERT_EQ(one["paths"].size(), 1u);
  EXPECT_EQ(one["paths"][0], (Json{{"dir", temp.path()}, {"ext", "JPG"}, {"full", temp / "Photo.JPG"},
                                   {"is_dir", false}, {"is_exist", true}, {"is_file", true},
                                   {"rel_full", temp / "Photo.JPG"}, {"stem", "Photo"}}));
  EXPECT_EQ(tokens_of(one), (std::set<std::string>{"jpg", "/file"}));

  // b.PNG and a.png fold into one "png" token. The entries come back sorted, so a.png is first
  // even though it was given second.
  const Json two = parse({temp / "b.PNG", temp / "a.png"});
  EXPECT_EQ(tokens_of(two), (std::set<std::string>{"png", "/paths", "/files"}));
  EXPECT_EQ(two["is_multiple_files"], true);
  EXPECT_EQ(two["paths"][0]["full"], temp / "a.png");

  // A folder contributes the extensions of the files below it plus "/dirs" and "/files". Its own
  // name "photos.2020" gets an empty ext, yet its stem still stops at the dot.
  const Json folder = parse({temp / "photos.2020"});
  EXPECT_EQ(folder["paths"][0]["ext"], "");
  EXPECT_EQ(folder["paths"][0]["stem"], "photos");
  EXPECT_EQ(folder["paths"][0]["is_dir"], true);
  EXPECT_EQ(tokens_of(folder), (std::set<std::string>{"png", "txt", "/dirs", "/files"}));
  EXPECT_EQ(folder["is_multiple_dirs"], true);
  EXPECT_TRUE(folder["file_functions"].is_object());

  // A path that does not exist still gets an entry with its split name, but it adds no token.
  const Json missing = parse({temp / "nope.doc"});
  EXPECT_EQ(missing["paths"][0]["ext"], "doc");
  EXPECT_EQ(missing["paths"][0]["is_exist"], false);
  EXPECT_TRUE(tokens_of(missing).empty());
}

TEST(ParseForTask, EntriesSortByteWise) {
  // The non-string 3 becomes an entry with an empty full, which sorts first. "/x/B" precedes
  // "/x/a" because upper-case ASCII bytes are smaller than lower-case ones.
  const Json content = parse({"/x/a", "/x/B", 3});
  ASSERT_EQ(content["paths"].size(), 3u);
  EXPECT_EQ(content["paths"][0]["full"], "");
  EXPECT_EQ(content["paths"][1]["full"], "/x/B");
  EXPECT_EQ(content["paths"][2]["full"], "/x/a");
}

TEST(ParseForTask, AtMostAHundredExtensions) {
  TempDir temp;
  // 130 files named f.0 to f.129 give 130 distinct extensions, and the answer keeps only 100 of
  // them.
  for (int i = 0; i < 130; ++i) write_file(temp / ("f." + std::to_string(i)), "");
  const auto tokens = tokens_of(parse({temp.path()}));
  EXPECT_EQ(tokens.size(), 100u + 2u);  // plus "/dir" and "/files"
}

TEST(ParseForTask, LinkLadderAnswersWithItsOneFile) {
  TempDir temp;
  // With 20 levels, a walk that followed every link would meet leaf.txt 2^20 (1,048,576) times.
  // Expecting a single "txt" token and one entry checks that the walk stays bounded.
  const std::string top = make_link_ladder(temp.path(), 20);
  const Json content = parse({top});
  EXPECT_EQ(tokens_of(content).count("txt"), 1u);
  EXPECT_EQ(content["paths"].size(), 1u);
}

TEST(ParseForTask, LinkCyclesAndOddNamesStillAnswer) {
  TreeFixture tree;
  const Json content = parse({tree.root, tree.temp / "missing"});
  const auto tokens = tokens_of(content);
  EXPECT_TRUE(tokens.count("txt") && tokens.count("tmp") && tokens.count("/dirs") && tokens.count("/paths"));
  // The tree holds a name that is not UTF-8, and turning the answer into text must still not
  // throw.
  EXPECT_NO_THROW((void)to_compact_text(content));
}

}  // namespace
