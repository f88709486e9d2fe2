/*
 * Checks the user settings store through config_call, covering the scopes ui and file_function and
 * the actions get, get_all, set and set_all. Each set also writes the scope's file under
 * settings/user in pretty form. load_user_configs reads the files into memory and creates "{}"
 * files where none exist. Later calls answer from memory and save after each change, and a save
 * that fails still keeps the change in memory. Further tests cover a damaged file, poisoned locks,
 * a symbolic link, a read-only folder and a process killed mid-save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "config/config_call.h"
#include "config/user_config.h"
#include "log/log.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::read_file;
using trevanquil::test::TempAppData;
using trevanquil::test::write_file;

namespace {

// Folds the answer into one string, with a failure written as "ERR: " and its message, so
// expectations are plain text.
std::string call(const std::string& scope, const std::string& action, const std::string& params) {
  auto answer = config_call(scope, action, params);
  return answer ? *answer : "ERR: " + answer.message();
}

std::vector<std::string> capture_errors(const std::function<void()>& run) {
  std::vector<std::string> lines;
  const int sink = logging::add_capture_sink([&](const logging::LogRecord& record) {
    // Keeps only error and info lines, each as its level word, a space and the message.
    if (record.level == logging::Level::Error || record.level == logging::Level::Info) {
      lines.emplace_back(std::string(logging::level_word(record.level)) + " " + std::string(record.message));
    }
  });
  run();
  logging::remove_capture_sink(sink);
  return lines;
}

}  // namespace

TEST(ConfigCall, SetAnswersTheArgumentAndWritesThePrettyFile) {
  TempAppData app_data;
  load_user_configs();
  // No files existed, so loading wrote an empty object for each scope.
  EXPECT_EQ(read_file(app_data.app_data_dir() + "/settings/user/ui.json"), "{}");
  EXPECT_EQ(read_file(app_data.app_data_dir() + "/settings/user/file_function.json"), "{}");

  // set answers with its own argument, keys sorted, rather than with the whole stored object.
  EXPECT_EQ(call("ui", "set", R"({"b":1,"a":"é"})"), R"({"a":"é","b":1})");
  EXPECT_EQ(read_file(app_data.app_data_dir() + "/settings/user/ui.json"), "{\n  \"a\": \"é\",\n  \"b\": 1\n}");
  // Non-string entries such as 5 are skipped, and unknown names answer null.
  EXPECT_EQ(call("ui", "get", R"(["a", 5, "missing"])"), R"({"a":"é","missing":null})");
  EXPECT_EQ(call("ui", "get_all", "{}"), R"({"a":"é","b":1})");

  EXPECT_EQ(call("file_function", "set", R"({"starred":["file.x"]})"), R"({"starred":["file.x"]})");
  EXPECT_EQ(read_file(app_data.app_data_dir() + "/settings/user/file_function.json"),
            "{\n  \"starred\": [\n    \"file.x\"\n  ]\n}");
  // A set on file_function leaves the ui scope untouched.
  EXPECT_EQ(call("ui", "get_all", "{}"), R"({"a":"é","b":1})");
}

TEST(ConfigCall, RefusalsComeInTheirOrder) {
  TempAppData app_data;
  struct Case {
    const char *scope, *action, *params, *expected;
  };
  // The scope is checked before the action, and both before the params are parsed, so "not json"
  // is never read in the first two cases. Scope names are case-sensitive.
  const Case cases[] = {
      {"bad", "nope", "not json", "ERR: Invalid scope: bad"},
      {"ui", "nope", "not json", "ERR: Invalid action: nope"},
      {"UI", "get_all", "{}", "ERR: Invalid scope: UI"},
      {"ui", "get", "{}", "ERR: Failed to get config: Invalid args, require an array"},
      {"ui", "set", "[1]", "ERR: Failed to set config: Invalid args, require an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(c.scope, c.action, c.params), c.expected) << c.scope << c.action;
  const std::string empty = call("ui", "get_all", "");
  // Empty params fail to parse. Only the prefix is checked, because the parser's own wording
  // follows it.
  EXPECT_EQ(empty.rfind("ERR: Failed to unpack action_params: ", 0), 0u) << empty;
}

TEST(ConfigCall, SetAllStoresAnyValueAndSetThenFailsWithoutThrowing) {
  TempAppData app_data;
  load_user_configs();
  // set_all replaces the whole stored value with anything, even an array.
  EXPECT_EQ(call("ui", "set_all", "[1,2]"), R"({"all":"ok"})");
  EXPECT_EQ(call("ui", "get_all", "{}"), "[1,2]");
  EXPECT_EQ(call("ui", "get", R"(["a"])"), R"({"a":null})");
  // set needs an object to merge into. Against the stored array it returns an error instead of
  // throwing.
  const std::string refused = call("ui", "set", R"({"a":1})");
  EXPECT_EQ(refused.rfind("ERR: Failed to set config: ", 0), 0u) << refused;
  // An empty set has nothing to merge, so it succeeds even over an array, and the file still holds
  // the array.
  EXPECT_EQ(call("ui", "set", "{}"), "{}");
  EXPECT_EQ(read_file(app_data.app_data_dir() + "/settings/user/ui.json"), "[\n  1,\n  2\n]");
  // The lock stays usable after the refusal.
  EXPECT_EQ(call("ui", "set_all", R"({"x":true})"), R"({"all":"ok"})");
  // A null value is stored as null rather than removing the key.
  EXPECT_EQ(call("ui", "set", R"({"y":null})"), R"({"y":null})");
  EXPECT_EQ(call("ui", "get_all", "{}"), R"({"x":true,"y":null})");
}

TEST(ConfigLoad, DamagedFileIsLoggedAndKeptUntilTheFirstSave) {
  TempAppData app_data;
  const std::string path = app_data.app_data_dir() + "/settings/user/ui.json";
  write_file(path, "{");
  write_file(app_data.app_data_dir() + "/settings/user/file_function.json", "[]");
  // The damaged ui file is logged as an error, and file_function still loads.
  const auto lines = capture_errors(load_user_configs);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("ERROR Failed to load USER_UI_CONFIG: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "INFO USER_ZELTH_CONFIG loaded");
  // The damaged file stays on disk as it was. Meanwhile ui answers an empty object from memory
  // until the next set overwrites the file.
  EXPECT_EQ(read_file(path), "{");
  EXPECT_EQ(call("ui", "get_all", "{}"), "{}");
  EXPECT_EQ(call("file_function", "get_all", "{}"), "[]");
  EXPECT_EQ(call("ui", "set", R"({"lang":"en"})"), R"({"lang":"en"})");
  EXPECT_EQ(read_file(path), "{\n  \"lang\": \"en\"\n}");
}

TEST(ConfigLoad, PoisonedLockIsReportedAndSkipped) {
  TempAppData app_data;
  USER_UI_CONFIG().poison();
  const auto lines = capture_errors(load_user_configs);
  ASSERT_EQ(lines.size(), 2u);
  // Loading reports the poisoned lock, skips that scope and still loads the other.
  EXPECT_EQ(lines[0], "ERROR Failed to lock USER_UI_CONFIG: poisoned lock: another task failed inside");
  EXPECT_EQ(lines[1], "INFO USER_ZELTH_CONFIG loaded");
}

TEST(ConfigCall, PoisonedLockFailsAfterAboutTwoHundredMilliseconds) {
  TempAppData app_data;
  USER_UI_CONFIG().poison();
  const auto start = std::chrono::steady_clock::now();
  // The call waits about 200 ms for the poisoned lock before failing. The other scope's lock is
  // unaffected.
  EXPECT_EQ(call("ui", "get_all", "{}"), "ERR: Failed to acquire lock ui");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(call("file_function", "get_all", "{}"), "{}");
}

TEST(ConfigSave, SymbolicLinkIsWrittenThroughWithItsModeKept) {
  TempAppData app_data;
  trevanquil::test::TempDir elsewhere;
  const std::string target = elsewhere / "real-ui.json";
  write_file(target, "{}");
  ::chmod(target.c_str(), 0600);
  const std::string link = app_data.app_data_dir() + "/settings/user/ui.json";
  std::filesystem::create_directories(std::filesystem::path(link).parent_path());
  std::filesystem::create_symlink(target, link);
  load_user_configs();
  // Saving goes through the link: the link stays a link, the target receives the new text and
  // keeps its 0600 mode.
  EXPECT_EQ(call("ui", "set", R"({"a":1})"), R"({"a":1})");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(target), "{\n  \"a\": 1\n}");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ConfigSave, UnwritableFolderFailsAndKeepsTheChangeInMemory) {
  // Root can write into a folder with mode 0500, so the expected failure would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempAppData app_data;
  load_user_configs();
  const std::string folder = app_data.app_data_dir() + "/settings/user";
  ::chmod(folder.c_str(), 0500);
  const std::string answer = call("ui", "set", R"({"a":1})");
  EXPECT_EQ(answer.rfind("ERR: Failed to set config: Permission denied", 0), 0u) << answer;
  ::chmod(folder.c_str(), 0700);
  // The change made by the failed set is still held in memory.
  EXPECT_EQ(call("ui", "get_all", "{}"), R"({"a":1})");
}

// A process killed in the middle of a burst of saves always leaves a whole document. The
// child tells over a pipe when its first save is done, so every round kills during saves and
// checks the file.
TEST(ConfigSave, KillDuringBurstOfSavesNeverLeavesAHalfWrittenFile) {
  TempAppData app_data;
  const std::string path = app_data.app_data_dir() + "/settings/user/ui.json";
  // A fixed seed makes the kill delays repeat from run to run.
  std::mt19937 random(42);
  for (int round = 0; round < 25; ++round) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child saves in an endless loop, cycling the pad between 20000 and 26000 bytes by i mod
    // 7. Only the parent's kill ends it.
    if (child == 0) {
      ::close(saved[0]);
      load_user_configs();
      for (int i = 0;; ++i) {
        const std::string pad(20000 + (i % 7) * 1000, 'x');
        const bool ok = config_call("ui", "set", R"({"n":)" + std::to_string(i) + R"(,"pad":")" + pad + R"("})").ok();
        // Sends the one signal byte after the first successful save, then closes the pipe and
        // marks it so the byte is sent only once.
        if (ok && saved[1] >= 0) {
          (void)!::write(saved[1], "s", 1);
          ::close(saved[1]);
          saved[1] = -1;
        }
      }
    }
    ::close(saved[1]);
    char signal_byte = 0;
    const ssize_t got = ::read(saved[0], &signal_byte, 1);
    ::close(saved[0]);
    // Kills after a random 0 to 19 ms delay so the kill lands at different points within the
    // saves.
    if (got == 1) std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after kill and waitpid, so a failed round never leaves the child running.
    ASSERT_EQ(got, 1) << "round " << round << ": the child ended before its first save";

    ASSERT_TRUE(std::filesystem::exists(path)) << "round " << round;
    auto parsed = parse_json_text(read_file(path));
    ASSERT_TRUE(parsed.ok()) << "round " << round << ": " << parsed.message();
    ASSERT_TRUE(parsed->contains("n")) << "round " << round << ": " << read_file(path).substr(0, 200);
    const int n = (*parsed)["n"].get<int>();
    // The pad length must match the one used for that n. For example, n = 9 gives 20000 + 2 * 1000
    // = 22000, which shows the file holds one whole save.
    EXPECT_EQ((*parsed)["pad"].get<std::string>().size(), static_cast<size_t>(20000 + (n % 7) * 1000));
  }
  // Nothing but the settings files and hidden temporary files stands in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    const auto name = entry.path().filename().string();
    // A kill between writing a temporary file and renaming it leaves only that hidden file.
    const bool settings_file = name == "ui.json" || name == "file_function.json";
    // Temporary files are hidden: a dot, the settings file name, then ".tmp-" and a suffix.
    const bool temporary = name.rfind(".ui.json.tmp-", 0) == 0 || name.rfind(".file_function.json.tmp-", 0) == 0;
    EXPECT_TRUE(settings_file || temporary) << name;
  }
}
