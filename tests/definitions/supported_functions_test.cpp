/*
 * Checks how the file-function registry answers a list of extension tokens. Each test fills a
 * DefinitionPack with "files" definitions, loads them with load_file_functions, then calls
 * get_supported_functions and compares the "names" list and "items" map it returns. The tables
 * pair every token list with the folder names expected back, so the offer rules for plain
 * extensions, "*", "/" tokens and "!" tokens are read straight from the data. Other tests cover
 * the byte order of names, the empty registry, a poisoned registry lock and the debug log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/definition_pack.h"
#include "functions/file/file_function_registry.h"
#include "functions/file/supported_functions.h"
#include "support/log_capture.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::file_config;

namespace {

// Each definition's extensions, by folder name.
const std::vector<std::pair<std::string, Json>> DEFINITIONS = {
    {"png_jpg", {"png", "jpg"}},
    {"png_only", {"PNG"}},
    {"jpg_only", {"jpg"}},
    {"star", {"*"}},
    {"all", {"/all"}},
    {"none", Json::array()},
    {"file_only", {"/file"}},
    {"star_not_file", {"*", "!/file"}},
    {"file_not_dir", {"/file", "!/dir"}},
    {"not_file_dir", {"!/file", "/dir"}},
    {"not_files_paths", {"!/files", "/paths"}},
    {"bang_png", {"!png"}},
};

// One row of MATCH_CASES: the tokens passed in and the folders expected in the answer.
struct MatchCase {
  std::vector<std::string> tokens;
  std::vector<std::string> offered;  // folder names, in byte order
};

// For example, "png" also offers png_only, whose extension is written "PNG", but never bang_png.
// "/file" with "/dir" drops file_not_dir and star_not_file. A single empty token matches only all,
// star and star_not_file.
const std::vector<MatchCase> MATCH_CASES = {
    {{}, {"all", "bang_png", "file_not_dir", "file_only", "jpg_only", "none", "not_file_dir", "not_files_paths",
          "png_jpg", "png_only", "star", "star_not_file"}},
    {{"png"}, {"all", "png_jpg", "png_only", "star", "star_not_file"}},
    {{"png", "jpg"}, {"all", "png_jpg", "star", "star_not_file"}},
    {{"!png"}, {"all", "bang_png", "star", "star_not_file"}},
    {{"png", "/file"}, {"all", "file_not_dir", "file_only", "png_jpg", "png_only", "star"}},
    {{"/file", "/dir"},
     {"all", "bang_png", "file_only", "jpg_only", "none", "not_file_dir", "not_files_paths", "png_jpg", "png_only",
      "star"}},
    {{"gif", "/dir"}, {"all", "not_file_dir", "star", "star_not_file"}},
    {{"gif", "/files", "/paths"}, {"all", "not_files_paths", "star", "star_not_file"}},
    {{"gif", "/unknown"}, {"all", "star", "star_not_file"}},
    {{""}, {"all", "star", "star_not_file"}},
};

// Names come back as "file.<folder>", and substr(5) strips the five-character "file." prefix, so
// "file.png_jpg" becomes "png_jpg".
std::vector<std::string> offered_folders(const Json& answer) {
  std::vector<std::string> folders;
  for (const auto& name : answer["names"]) folders.push_back(name.get<std::string>().substr(5));
  return folders;
}

TEST(SupportedFunctions, OffersByPlainAndPseudoTokens) {
  DefinitionPack pack;
  // All twelve definitions go in before the single load, and every case below queries that same
  // loaded registry.
  for (const auto& [folder, extensions] : DEFINITIONS) pack.add("files", folder, file_config(extensions));
  ASSERT_TRUE(load_file_functions().ok());
  for (const auto& c : MATCH_CASES) {
    std::string label;
    // Builds a label such as "[png][/file]" so that a failed expectation names its case; the case
    // with no tokens gets an empty label.
    for (const auto& token : c.tokens) label += "[" + token + "]";
    const Json answer = get_supported_functions({c.tokens.begin(), c.tokens.end()});
    EXPECT_EQ(offered_folders(answer), c.offered) << label;
    // Checking the size as well rules out items beyond the offered ones.
    ASSERT_EQ(answer["items"].size(), c.offered.size()) << label;
    for (const auto& folder : c.offered) {
      EXPECT_EQ(answer["items"]["file." + folder]["name"], "file." + folder) << label;
    }
  }
}

TEST(SupportedFunctions, NamesAreInByteOrder) {
  DefinitionPack pack;
  for (const char* folder : {"b", "a2", "a", "B"}) pack.add("files", folder, file_config({"*"}));
  ASSERT_TRUE(load_file_functions().ok());
  // Byte order puts the capital "B" before any lowercase name, and "a" before "a2", which is
  // longer.
  EXPECT_EQ(get_supported_functions({})["names"], Json::parse(R"(["file.B","file.a","file.a2","file.b"])"));
}

TEST(SupportedFunctions, EmptyRegistryAnswersEmptyListsAndPoisonedLockAnEmptyObject) {
  DefinitionPack pack;
  ASSERT_TRUE(load_file_functions().ok());
  // With no definitions loaded, both containers are still present but empty, even for tokens that
  // would match.
  EXPECT_EQ(to_compact_text(get_supported_functions({"png", "/file"})), R"({"items":{},"names":[]})");

  test::LogCapture capture;
  // The poison is cleared straight after the one call and before any check, so the registry is
  // usable again whatever the checks find. A poisoned lock yields an empty object, not empty
  // lists.
  FILE_FUNCTIONS().poison();
  const Json answer = get_supported_functions({"png"});
  FILE_FUNCTIONS().clear_poison_for_test();
  EXPECT_EQ(answer, Json::object());
  EXPECT_TRUE(capture.has(
      "ERROR get_supported_functions: lock FILE_FUNCTIONS error: poisoned lock: another task failed inside"));
}

TEST(SupportedFunctions, LogsTheTokensAndCandidatesAtDebugLevel) {
  DefinitionPack pack;
  pack.add("files", "one", file_config({"png"}));
  ASSERT_TRUE(load_file_functions().ok());
  test::LogCapture capture;
  get_supported_functions({"png"});
  // The tokens and the matching names are both logged as braced lists.
  EXPECT_TRUE(capture.has("DEBUG get_supported_functions for exts: {\"png\"}"));
  EXPECT_TRUE(capture.has("DEBUG supported_function_names: {\"file.one\"}"));
}

}  // namespace
