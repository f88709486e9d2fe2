/*
 * Checks the log line and timestamp format, the level filter and the rotating file writer, each
 * through its public calls. utc() builds instants from UTC fields and the formatter renders them
 * as local time, so tests that compare formatted times or file names first fix TZ through
 * FixedZone. The filter rows run as a parameterised suite whose test names and failure text both
 * come from describe(). Rotation tests give the writer a clock lambda over a local time_point, so
 * the second carried in each file name changes only when the test advances it, and read the folder
 * back through log_files().
 */
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "log/log.h"
#include "log/log_filter.h"
#include "log/log_format.h"
#include "log/rotating_file.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::logging;
using namespace std::chrono;

namespace {

// Local time in a fixed zone so the offset is known.
class FixedZone {
 public:
  // ScopedEnv sets TZ before this body runs, and tzset() makes the C library reread it so later
  // local-time conversions use the test zone.
  explicit FixedZone(const char* tz) : env_("TZ", tz) { tzset(); }
  ~FixedZone() { tzset(); }

 private:
  trevanquil::test::ScopedEnv env_;
};

// timegm reads the fields as UTC whatever TZ says, so the same arguments give the same instant
// under any FixedZone. tm_year counts from 1900 and tm_mon from 0, hence the offsets: 2024-07-03
// gives tm_year 124, tm_mon 6. The fraction is added after the whole seconds and cast to the
// clock's duration.
system_clock::time_point utc(int year, int month, int day, int hour, int minute, int second,
                             nanoseconds fraction = nanoseconds(0)) {
  struct tm fields {};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds(timegm(&fields)) + fraction));
}

// Only the top level of dir is listed. The names are sorted because directory_iterator gives no
// order, and the date-time part of rotated names makes sorted order chronological.
std::vector<std::string> log_files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// In a POSIX TZ the sign is inverted, so UTC-2 is two hours ahead: 12:05:09 UTC prints as 14:05:09
// +02:00. 123456700 ns needs all nine digits because its last non-zero digit is in the hundreds of
// nanoseconds. The second call shows a zero fraction omitted and a newline in the message written
// as is.
TEST(LogFormat, LineIsTimestampLevelTargetAndMessage) {
  FixedZone zone("UTC-2");
  EXPECT_EQ(format_log_line(utc(2024, 7, 3, 12, 5, 9, nanoseconds(123456700)), Level::Info, "kestrix",
                            "App version: 0.7.2"),
            "2024-07-03 14:05:09.123456700 +02:00 INFO kestrix: App version: 0.7.2");
  EXPECT_EQ(format_log_line(utc(2024, 7, 3, 12, 5, 9), Level::Warn, "kestrix::config", "a\nb"),
            "2024-07-03 14:05:09 +02:00 WARN kestrix::config: a\nb");
}

TEST(LogFormat, FractionUsesThreeSixOrNineDigitsOnlyAsNeeded) {
  FixedZone zone("UTC0");
  struct Case {
    nanoseconds fraction;
    const char* expected;
  };
  // The fraction takes the shortest of 3, 6 or 9 digits that holds it exactly: 500 ms gives .500,
  // 123456 µs gives .123456, 123456789 ns keeps all nine, and a zero fraction prints no fraction
  // and no dot.
  for (const auto& c : {Case{nanoseconds(0), "2024-07-03 14:05:09 +00:00"},
                        Case{milliseconds(500), "2024-07-03 14:05:09.500 +00:00"},
                        Case{microseconds(123456), "2024-07-03 14:05:09.123456 +00:00"},
                        Case{nanoseconds(123456789), "2024-07-03 14:05:09.123456789 +00:00"}}) {
    EXPECT_EQ(format_log_timestamp(utc(2024, 7, 3, 14, 5, 9, c.fraction)), c.expected);
  }
}

TEST(LogFormat, NegativeAndOddOffsets) {
  {
    // UTC+5 is five hours behind UTC, so 14:05:09 UTC becomes 09:05:09 with -05:00.
    FixedZone zone("UTC+5");
    EXPECT_EQ(format_log_timestamp(utc(2024, 7, 3, 14, 5, 9)), "2024-07-03 09:05:09 -05:00");
  }
  {
    // An offset with a seconds part, 5:30:15 ahead here, is printed with a third field, +05:30:15,
    // and shifts midnight UTC to 05:30:15.
    FixedZone zone("XXX-5:30:15");
    EXPECT_EQ(format_log_timestamp(utc(2024, 7, 3, 0, 0, 0)), "2024-07-03 05:30:15 +05:30:15");
  }
}

// One row of the filter table: a spec, the level and target of a line, and whether that line must
// pass.
struct FilterCase {
  const char* spec;  // nullptr: the default "info"
  Level level;
  const char* target;
  bool written;
};

// Shared by the generated test name and the failure message; a null spec shows as "unset".
std::string describe(const FilterCase& c) {
  return std::string(c.spec ? c.spec : "unset") + " " + std::string(level_word(c.level)) + " " + c.target;
}

// gtest finds this PrintTo overload by argument lookup and uses it to print a failing parameter.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << describe(c) << (c.written ? " written" : " dropped"); }

class LogFilterCases : public testing::TestWithParam<FilterCase> {};

TEST_P(LogFilterCases, DecidesWhichLinesAreWritten) {
  const auto& c = GetParam();
  LevelFilter filter;
  // A spec that fails to parse falls back to a default LevelFilter, the same as an unset spec.
  if (c.spec) filter = LevelFilter::parse(c.spec).value_or(LevelFilter());
  EXPECT_EQ(filter.allows(c.level, c.target, "message"), c.written) << describe(c);
}

// Outcomes the rows fix: unset means info; a bare level word sets the default and is read in any
// case, with spaces after commas allowed; "off" drops even Error; target=level also covers the
// target's :: children, and the longer target wins, so kestrix::lib=warn drops Info for
// kestrix::lib::exec; a bare target or target= passes every level for that target and nothing for
// others; kestrix=verbose keeps Info but drops Debug.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogFilterCases,
    testing::Values(FilterCase{nullptr, Level::Info, "kestrix", true},
                    FilterCase{nullptr, Level::Error, "other", true},
                    FilterCase{nullptr, Level::Debug, "kestrix", false},
                    FilterCase{"debug", Level::Debug, "kestrix::app", true},
                    FilterCase{"debug", Level::Trace, "kestrix::app", false},
                    FilterCase{"warn", Level::Info, "kestrix", false},
                    FilterCase{"warn", Level::Warn, "kestrix", true},
                    FilterCase{"off", Level::Error, "kestrix", false},
                    FilterCase{"kestrix=verbose", Level::Info, "kestrix", true},
                    FilterCase{"kestrix=verbose", Level::Debug, "kestrix", false},
                    FilterCase{"a/b/c", Level::Debug, "a", false},
                    FilterCase{"a/b/c", Level::Info, "a", true},
                    FilterCase{"info,my mod=debug", Level::Debug, "my mod", false},
                    FilterCase{"info,kestrix=debug", Level::Debug, "kestrix::commands::router", true},
                    FilterCase{"info,kestrix=debug", Level::Debug, "webkit", false},
                    FilterCase{"info,kestrix=debug", Level::Info, "webkit", true},
                    FilterCase{"kestrix", Level::Trace, "kestrix::lib", true},
                    FilterCase{"kestrix", Level::Error, "webkit", false},
                    FilterCase{"kestrix=", Level::Trace, "kestrix", true},
                    FilterCase{"DEBUG, kestrix::lib=warn", Level::Info, "kestrix::lib::exec", false},
                    FilterCase{"DEBUG, kestrix::lib=warn", Level::Debug, "kestrix::app", true},
                    FilterCase{"a=b=c", Level::Debug, "a", false}),
    [](const auto& info) { return trevanquil::test::case_name(info.index, describe(info.param)); });

// The part after '/' is a pattern looked for in the message: "route" occurs inside "action route:
// x", so that line passes and "something else" is dropped. An unbalanced "(" makes parse return no
// value.
TEST(LogFilter, MessagePatternMustMatch) {
  auto filter = LevelFilter::parse("info/route");
  ASSERT_TRUE(filter.has_value());
  EXPECT_TRUE(filter->allows(Level::Info, "kestrix", "action route: x"));
  EXPECT_FALSE(filter->allows(Level::Info, "kestrix", "something else"));
  EXPECT_FALSE(LevelFilter::parse("info/(").has_value());
}

TEST(LogRotation, SevenRotationsLeaveTheFiveNewestFiles) {
  trevanquil::test::TempDir dir;
  FixedZone zone("UTC0");
  auto now = utc(2024, 7, 3, 14, 5, 9);
  // The lambda captures now by reference, so advancing now changes the second used for the next
  // file opened; 150 is the size limit in bytes.
  RotatingFileWriter writer(dir.path(), [&] { return now; }, 150);
  const std::string message(60, 'm');  // two lines of about 100 bytes fit below the limit
  // Rotation is decided before a write: the first line of each pass finds the previous file above
  // 150 bytes after its two lines of about 100 bytes and opens a new file for the current second.
  // Eight passes make files 14-05-09 to 14-05-16, the first plus seven rotated ones, and only the
  // five newest, 12 to 16, remain.
  for (int i = 0; i < 8; ++i) {
    writer.write({Level::Info, "kestrix", message});
    writer.write({Level::Info, "kestrix", message});
    now += seconds(1);
  }
  const auto files = log_files(dir.path());
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(files.front(), "app_r2024-07-03_14-05-12.log");
  EXPECT_EQ(files.back(), "app_r2024-07-03_14-05-16.log");
  EXPECT_EQ(writer.current_path(), dir / "app_r2024-07-03_14-05-16.log");
}

TEST(LogRotation, AFileOfExactlyTheLimitStillTakesTheNextLine) {
  trevanquil::test::TempDir dir;
  FixedZone zone("UTC0");
  auto now = utc(2024, 7, 3, 14, 5, 9);
  // The line length is taken from the formatter itself, so the limit is exactly two lines of this
  // message whatever the format.
  const std::string line = format_log_line(now, Level::Info, "kestrix", "x") + "\n";
  RotatingFileWriter writer(dir.path(), [&] { return now; }, line.size() * 2);
  for (int i = 0; i < 3; ++i) writer.write({Level::Info, "kestrix", "x"});  // 2 lines reach the limit exactly
  EXPECT_EQ(log_files(dir.path()).size(), 1u);
  now += seconds(1);
  writer.write({Level::Info, "kestrix", "x"});  // the file is now beyond the limit
  EXPECT_EQ(log_files(dir.path()).size(), 2u);
  // The rotated file is named after the advanced second and holds only the fourth line; the first
  // file kept the third line even though it was already at the limit.
  EXPECT_EQ(trevanquil::test::read_file(dir / "app_r2024-07-03_14-05-10.log"),
            format_log_line(now, Level::Info, "kestrix", "x") + "\n");
}

// Three writers open within one clock second. The first takes the plain name, and each later one
// finds its name taken and adds a restart counter from 0000, so no run overwrites an earlier run's
// file.
TEST(LogRotation, TwoStartsInOneSecondGetRestartCounters) {
  trevanquil::test::TempDir dir;
  FixedZone zone("UTC0");
  const auto now = utc(2024, 7, 3, 14, 5, 9);
  for (int run = 0; run < 3; ++run) {
    // Each writer is destroyed at the end of its pass, so the next one starts in a folder that
    // already holds the earlier files.
    RotatingFileWriter writer(dir.path(), [&] { return now; });
    writer.write({Level::Info, "kestrix", "main start"});
  }
  EXPECT_EQ(log_files(dir.path()),
            (std::vector<std::string>{"app_r2024-07-03_14-05-09.log", "app_r2024-07-03_14-05-09.restart-0000.log",
                                      "app_r2024-07-03_14-05-09.restart-0001.log"}));
}

// Retention counts only files the writer treats as its own logs: notes.txt and app_rx.log survive,
// while the six app_r2000-01-0N.log files plus the new one are cut to five.
TEST(LogRotation, UnrelatedFilesInTheFolderAreLeftAlone) {
  trevanquil::test::TempDir dir;
  trevanquil::test::write_file(dir / "notes.txt", "keep");
  trevanquil::test::write_file(dir / "app_rx.log", "keep");
  for (int i = 0; i < 6; ++i) trevanquil::test::write_file(dir / ("app_r2000-01-0" + std::to_string(i) + ".log"), "");
  // No clock or limit is given, so the writer's defaults apply; the test checks counts and the two
  // unrelated names, not the new file's name.
  RotatingFileWriter writer(dir.path());
  writer.write({Level::Info, "kestrix", "x"});
  const auto files = log_files(dir.path());
  EXPECT_NE(std::find(files.begin(), files.end(), "notes.txt"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), "app_rx.log"), files.end());
  EXPECT_EQ(files.size(), 7u);  // two unrelated files and five log files
}
