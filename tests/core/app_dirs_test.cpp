/*
 * Checks where the program finds its folders. The app data folder comes from XDG_DATA_HOME or
 * HOME, and versioned i18n and functions folders below it take over from the resources beside the
 * executable when they exist. The file also covers reading one JSON value from a file, the stored
 * app version with its two-piece tag, and how a poisoned Guarded lock behaves. TempAppData gives
 * each test its own data folder, which get_app_data_dir then reports.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "lib/app_dirs.h"
#include "lib/app_status.h"
#include "log/log.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::TempAppData;
using trevanquil::test::write_file;

TEST(AppDirs, AppDataFolderFollowsXdgDataHome) {
  TempAppData app_data;
  EXPECT_EQ(*get_app_data_dir(), app_data.app_data_dir());
  EXPECT_EQ(*get_downloads_dir(), app_data.app_data_dir() + "/downloads");
}

// A relative XDG_DATA_HOME is passed over, so the folder falls back to
// HOME/.local/share/Trevanquil.
TEST(AppDirs, RelativeXdgDataHomeIsIgnoredForHome) {
  trevanquil::test::TempDir home;
  trevanquil::test::ScopedEnv data("XDG_DATA_HOME", "relative/dir");
  trevanquil::test::ScopedEnv home_env("HOME", home.path().c_str());
  EXPECT_EQ(*get_app_data_dir(), home.path() + "/.local/share/Trevanquil");
}

TEST(AppDirs, VersionedFolderIsUsedWhenPresentElseResourcesBesideTheExecutable) {
  TempAppData app_data;
  // Version 2.10.3 gives the tag v2.10, so the versioned folder would be i18n/v2.10. It does not
  // exist yet, so the resources folder is answered.
  store_app_version("2.10.3");
  const std::string versioned = app_data.app_data_dir() + "/i18n/v2.10";
  const std::string resources = *get_exe_dir() + "/resources/i18n";
  EXPECT_EQ(*get_i18n_dir(), resources);

  std::filesystem::create_directories(versioned);
  EXPECT_EQ(*get_i18n_dir(), versioned);
  // After the folder is removed the lookup returns to the resources, which shows that presence is
  // checked on every call.
  std::filesystem::remove(versioned);
  EXPECT_EQ(*get_i18n_dir(), resources);

  // A plain file of that name counts as present.
  write_file(app_data.app_data_dir() + "/functions/v2.10", "x");
  EXPECT_EQ(*get_functions_dir(), app_data.app_data_dir() + "/functions/v2.10");
  EXPECT_EQ(*get_functions_subdir({"files"}), app_data.app_data_dir() + "/functions/v2.10/files");
  // Templates still come from beside the executable even with a version stored.
  EXPECT_EQ(*get_templates_dir(), *get_exe_dir() + "/resources/templates");
}

TEST(AppDirs, ExecutableFolderHoldsTheRunningProgram) {
  auto dir = get_exe_dir();
  ASSERT_TRUE(dir.ok());
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
  // The expected platform word fixes this test to a Linux build.
  EXPECT_EQ(std::string(current_platform()), "linux");
}

TEST(AppDirs, ReadJsonFileTakesOneValueOfAnyKind) {
  trevanquil::test::TempDir dir;
  write_file(dir / "array.json", "[1,2]\n");
  // This file starts with a UTF-8 byte order mark, which read_json_file must refuse.
  write_file(dir / "bom.json", "\xEF\xBB\xBF{}");
  write_file(dir / "two.json", "{} {}");
  EXPECT_EQ(*read_json_file(dir / "array.json"), Json::array({1, 2}));
  EXPECT_FALSE(read_json_file(dir / "bom.json").ok());
  EXPECT_FALSE(read_json_file(dir / "two.json").ok());
  auto missing = read_json_file(dir / "missing.json");
  ASSERT_FALSE(missing.ok());
  // A missing file fails with the system error text and its number.
  EXPECT_EQ(missing.message(), "No such file or directory (os error 2)");
}

TEST(AppStatus, UnknownUntilStoredAndTagTakesTwoPieces) {
  // With no version stored the version reads "unknown", and the tag still adds its "v".
  EXPECT_EQ(get_app_version(), "unknown");
  EXPECT_EQ(app_version_tag(), "vunknown");
  struct Case {
    const char* version;
    const char* tag;
  };
  // The tag keeps at most the first two dot-separated pieces. "1..4" gives "1" and an empty piece,
  // so "v1."; "3" has one piece, so "v3"; an empty version gives just "v".
  for (const auto& c : {Case{"2.10.3", "v2.10"}, Case{"3", "v3"}, Case{"", "v"}, Case{"1..4", "v1."},
                        Case{"0.7.2", "v0.7"}}) {
    store_app_version(c.version);
    EXPECT_EQ(get_app_version(), c.version);
    EXPECT_EQ(app_version_tag(), c.tag) << c.version;
  }
}

TEST(AppStatus, PoisonedLockGivesAnEmptyVersionAfterAboutTwoHundredMilliseconds) {
  std::vector<std::string> warnings;
  const int sink = logging::add_capture_sink([&](const logging::LogRecord& record) {
    if (record.level == logging::Level::Warn) warnings.emplace_back(record.message);
  });
  store_app_version("1.2.3");
  // After poisoning, get_app_version waits about 200 ms for the lock, logs one warning and returns
  // an empty string instead of the stored value.
  APP_STATUS().poison();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(get_app_version(), "");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  logging::remove_capture_sink(sink);
  EXPECT_EQ(warnings, std::vector<std::string>{"Failed to acquire lock APP_STATUS"});
  // The set-up hook leaves a poisoned value alone.
  store_app_version("9.9.9");
  // Only after the poison is cleared does the stored value read back, and it is 1.2.3 rather than
  // 9.9.9.
  APP_STATUS().clear_poison_for_test();
  EXPECT_EQ(get_app_version(), "1.2.3");
}

TEST(Guarded, AnExceptionInsideTheLockPoisonsIt) {
  Guarded<int> value(1);
  try {
    // The throw destroys this guard while it still holds the lock, and that unwinding is what
    // marks the value poisoned.
    auto locked = value.lock();
    *locked = 2;
    throw std::runtime_error("fails inside");
  } catch (const std::runtime_error&) {
  }
  auto locked = value.lock();
  EXPECT_TRUE(locked.poisoned());
  // Poisoning keeps the value written before the throw, and the lock can still be taken to read
  // it.
  EXPECT_EQ(*locked, 2);
}
