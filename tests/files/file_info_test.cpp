/*
 * Tests file.info.basic, which reports path type, name, size as text, link target, and local dates
 * with their UTC offset. It also tests format_local_time and merge_json_values directly. LocalZone
 * sets TZ for a scope so offsets are predictable, and set_times fixes the access and modification
 * times to a chosen second.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <regex>

#include "command_calls.h"
#include "lib/file_attribute.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

void set_times(const std::string& path, time_t when) {
  // Access time, then modification time, both in whole seconds. Flags 0 means a symbolic link is
  // followed.
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class LocalZone {
 public:
  // tzset makes the C library reread TZ, so the next local conversion uses this zone.
  explicit LocalZone(const char* zone) : env_("TZ", zone) { tzset(); }
  ~LocalZone() { tzset(); }

 private:
  ScopedEnv env_;
};

TEST(FileInfoBasic, DatesCarryTheOffsetInEffectAtThatInstant) {
  LocalZone zone("America/New_York");
  TempDir temp;
  write_file(temp / "summer.txt", "12345");
  set_times(temp / "summer.txt", 1783085112);  // 2026-07-03 13:25:12 UTC
  const Json summer = call_ok("file.info.basic", {{"input_file", temp / "summer.txt"}}).content;
  EXPECT_EQ(summer["FileModifyDate"], "2026-07-03 09:25:12 -04:00");
  EXPECT_EQ(summer["FileAccessDate"], "2026-07-03 09:25:12 -04:00");
  EXPECT_EQ(summer["FileSize"], "5");
  EXPECT_EQ(summer["PathType"], "FILE");
  EXPECT_EQ(summer["PathName"], "summer.txt");
  EXPECT_FALSE(summer.contains("LinkTarget"));
  // Creation time cannot be set through utimensat, so only its shape is checked.
  EXPECT_TRUE(std::regex_match(summer["FileCreateDate"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [-+]\d\d:\d\d)")));
  // The same zone gives -05:00 in January, so the offset follows the instant being shown.
  set_times(temp / "summer.txt", 1767623112);  // 2026-01-05 14:25:12 UTC
  EXPECT_EQ(call_ok("file.info.basic", {{"input_path", temp / "summer.txt"}}).content["FileModifyDate"],
            "2026-01-05 09:25:12 -05:00");
}

TEST(FileInfoBasic, OffsetsEastOfGreenwichAndHalfHours) {
  {
    LocalZone zone("Asia/Kolkata");
    // Offsets can lie east of Greenwich and include half hours: the epoch reads 05:30 in this
    // zone.
    EXPECT_EQ(format_local_time(0), "1970-01-01 05:30:00 +05:30");
  }
  {
    LocalZone zone("UTC");
    EXPECT_EQ(format_local_time(86399), "1970-01-01 23:59:59 +00:00");
  }
}

TEST(FileInfoBasic, FoldersLinksAndMissingPaths) {
  TempDir temp;
  fs::create_directory(temp / "folder");
  write_file(temp / "target.bin", "abc");
  fs::create_symlink("target.bin", temp / "link");
  fs::create_symlink(temp / "nowhere", temp / "dangling");
  const Json folder = call_ok("file.info.basic", {{"input_file", temp / "folder/"}}).content;
  EXPECT_EQ(folder["PathType"], "DIR");
  EXPECT_EQ(folder["PathName"], "folder");
  EXPECT_TRUE(folder.contains("FileSize") && folder.contains("FileCreateDate"));
  // A symbolic link reports SYMLINK with its target as written, relative here, while FileSize is
  // the target's 3 bytes. A dangling link gives the same error as a missing path.
  const Json link = call_ok("file.info.basic", {{"input_file", temp / "link"}}).content;
  EXPECT_EQ(link["PathType"], "SYMLINK");
  EXPECT_EQ(link["LinkTarget"], "target.bin");
  EXPECT_EQ(link["FileSize"], "3");
  EXPECT_EQ(call_ok("file.info.basic", {{"input_file", "/"}}).content["PathName"], "");
  EXPECT_EQ(call_error("file.info.basic", {{"input_file", temp / "dangling"}}), "File not found");
  EXPECT_EQ(call_error("file.info.basic", {{"input_file", temp / "missing"}}), "File not found");
  EXPECT_EQ(call_error("file.info.basic", Json::object()), "Missing parameter: input_file");
}

TEST(MergeJsonValues, ObjectsMergeMemberByMemberOthersAreReplaced) {
  Json target = {{"a", {{"b", 1}, {"c", 2}}}};
  // Objects merge recursively, so c survives, and a new member is added even when it is null.
  merge_json_values(target, {{"a", {{"b", 3}}}, {"d", nullptr}});
  EXPECT_EQ(target, (Json{{"a", {{"b", 3}, {"c", 2}}}, {"d", nullptr}}));
  // A non-object replaces the target whole, and null likewise replaces an empty object.
  merge_json_values(target, Json::array({1, 2}));
  EXPECT_EQ(target, Json::array({1, 2}));
  Json fresh = Json::object();
  merge_json_values(fresh, nullptr);
  EXPECT_EQ(fresh, nullptr);
}

}  // namespace
