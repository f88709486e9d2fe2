/*
 * Checks load_file_functions, which scans the files folder of the versioned functions folder,
 * builds a file function from each subfolder and replaces the content of the shared FILE_FUNCTIONS
 * registry. A DefinitionPack fills a temporary folder, LogCapture records the INFO count and WARN
 * lines, and registered_names reads the registry under its lock. The tests cover which folders
 * load or warn, that a reload drops removed entries, that a poisoned lock fails the load without
 * changing the registry, and that an unknown version refuses only bounded definitions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "definitions/definition_pack.h"
#include "functions/file/file_function_registry.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::file_config;
using trevanquil::test::LogCapture;

namespace {

// The lock guard lives only until return, so a later load in the same test can take the lock
// again.
std::set<std::string> registered_names() {
  std::set<std::string> names;
  auto registry = FILE_FUNCTIONS().lock();
  for (const auto& [name, function] : *registry) names.insert(name);
  return names;
}

// Registered names are the folder names with a "file." prefix, and _utils inside files is loaded
// like any other folder. An unparsable or absent config, a missing worker, a wrong type and a
// foreign platform each warn once, five WARN lines in all; a plain file and a folder name that is
// not UTF-8 add neither entry nor warning.
TEST(FileFunctionRegistry, LoadsGoodFoldersAndWarnsAboutEachBadOne) {
  DefinitionPack pack;
  const std::string files = pack.functions_dir() + "/files";
  pack.add("files", "good", file_config({"png"}));
  pack.add("files", "_utils", file_config({"*"}));  // an ordinary definition folder here
  pack.add_text("files", "broken", "{ not json");
  pack.add("files", "no_worker", file_config({"png"}), false);
  pack.add("files", "wrong_type", Json{{"type", "tool.exe"}});
  pack.add("files", "linux_only", Json::parse(R"({"type":"file","profile":{},"matches":{"platforms":["windows"]}})"));
  std::filesystem::create_directories(files + "/no_config");
  std::filesystem::create_directories(files + "/bad\xff-name");  // not UTF-8: left out silently
  test::write_file(files + "/bad\xff-name/config.json", file_config({"png"}).dump());
  test::write_file(files + "/bad\xff-name/worker.js", "");
  test::write_file(files + "/plain-file", "not a folder");

  // Capture starts after the folders are written, so only the load's own lines are counted.
  LogCapture capture;
  ASSERT_TRUE(load_file_functions().ok());

  EXPECT_EQ(registered_names(), (std::set<std::string>{"file._utils", "file.good"}));
  EXPECT_TRUE(capture.has("INFO Loaded 2 file functions"));
  EXPECT_EQ(capture.count_starting("WARN Failed to read config.json: "), 2u);  // broken, no_config
  EXPECT_TRUE(capture.has("WARN Worker file not found: " + files + "/no_worker/worker.js"));
  EXPECT_TRUE(capture.has("WARN Ignore function file.wrong_type, Ignore the function, type is not file: tool.exe"));
  EXPECT_TRUE(capture.has(
      "WARN Ignore function file.linux_only, Ignore the function, not match current platform: linux"));
  EXPECT_EQ(capture.count_starting("WARN"), 5u);

  auto registry = FILE_FUNCTIONS().lock();
  const auto& good = registry->at("file.good");
  EXPECT_EQ(good.worker_file, files + "/good/worker.js");
  // The utility file comes from _utils/file.js beside the files folder, not from the files/_utils
  // folder registered above.
  EXPECT_EQ(good.worker_utils_file, pack.functions_dir() + "/_utils/file.js");
}

// Each load replaces the registry: a removed folder loses its entry, and with the files folder
// gone the load still succeeds with an empty registry and a count of 0.
TEST(FileFunctionRegistry, ReloadReplacesTheWholeContent) {
  DefinitionPack pack;
  const std::string kept = pack.add("files", "kept", file_config({"png"}));
  const std::string gone = pack.add("files", "gone", file_config({"png"}));
  ASSERT_TRUE(load_file_functions().ok());
  EXPECT_EQ(registered_names(), (std::set<std::string>{"file.gone", "file.kept"}));

  std::filesystem::remove_all(gone);
  ASSERT_TRUE(load_file_functions().ok());
  EXPECT_EQ(registered_names(), (std::set<std::string>{"file.kept"}));

  std::filesystem::remove_all(pack.functions_dir() + "/files");
  LogCapture capture;
  ASSERT_TRUE(load_file_functions().ok());
  EXPECT_TRUE(registered_names().empty());
  EXPECT_TRUE(capture.has("INFO Loaded 0 file functions"));
}

// After poison() the load fails with the poisoned-lock message and leaves the registry as it was,
// so file.second, written after the first load, is not registered. The poison is cleared before
// reading, since registered_names takes the same lock.
TEST(FileFunctionRegistry, PoisonedLockFailsTheLoadAndKeepsTheOldContent) {
  DefinitionPack pack;
  pack.add("files", "first", file_config({"png"}));
  ASSERT_TRUE(load_file_functions().ok());
  pack.add("files", "second", file_config({"png"}));
  FILE_FUNCTIONS().poison();
  auto loaded = load_file_functions();
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.message(), "poisoned lock: another task failed inside");
  FILE_FUNCTIONS().clear_poison_for_test();
  EXPECT_EQ(registered_names(), (std::set<std::string>{"file.first"}));
}

// The unknown version is stored by the pack; the bounded definition is refused with a warning that
// names it, and the unbounded one loads.
TEST(FileFunctionRegistry, VersionUnknownRefusesOnlyBoundedDefinitions) {
  DefinitionPack pack("unknown");
  pack.add("files", "bounded",
           Json::parse(R"({"type":"file","profile":{},"matches":{"platforms":["*"],"app":{"min":"0.1"}}})"));
  pack.add("files", "free", file_config({"png"}));
  LogCapture capture;
  ASSERT_TRUE(load_file_functions().ok());
  EXPECT_EQ(registered_names(), (std::set<std::string>{"file.free"}));
  EXPECT_TRUE(capture.has("WARN Ignore function file.bounded, Invalid version format"));
}

}  // namespace
