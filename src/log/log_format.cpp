#include "log/log_format.h"

#include <fmt/format.h>
#include <time.h>

#include <cstdlib>

#include "log/log.h"

namespace trevanquil::logging {
namespace {

struct LocalTime {
  struct tm fields {};
  long nanoseconds = 0;
};

LocalTime to_local(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto since_epoch = time.time_since_epoch();
  auto seconds = duration_cast<std::chrono::seconds>(since_epoch);
  auto rest = duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
  if (rest.count() < 0) {
    seconds -= std::chrono::seconds(1);
    rest += std::chrono::seconds(1);
  }
  LocalTime local;
  const time_t whole = static_cast<time_t>(seconds.count());
  localtime_r(&whole, &local.fields);
  local.nanoseconds = static_cast<long>(rest.count());
  return local;
}

std::string format_year(int year) {
  if (year >= 0 && year <= 9999) return fmt::format("{:04}", year);
  return fmt::format("{:+05}", year);
}

std::string format_fraction(long nanoseconds) {
  if (nanoseconds == 0) return "";
  if (nanoseconds % 1'000'000 == 0) return fmt::format(".{:03}", nanoseconds / 1'000'000);
  if (nanoseconds % 1'000 == 0) return fmt::format(".{:06}", nanoseconds / 1'000);
  return fmt::format(".{:09}", nanoseconds);
}

std::string format_offset(long offset_seconds) {
  const char sign = offset_seconds < 0 ? '-' : '+';
  const long magnitude = std::labs(offset_seconds);
  std::string text = fmt::format("{}{:02}:{:02}", sign, magnitude / 3600, (magnitude / 60) % 60);
  if (magnitude % 60 != 0) text += fmt::format(":{:02}", magnitude % 60);
  return text;
}

}  // namespace

std::string format_log_timestamp(std::chrono::system_clock::time_point time) {
  const LocalTime local = to_local(time);
  const auto& f = local.fields;
  return fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}{} {}", format_year(f.tm_year + 1900), f.tm_mon + 1,
                     f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec, format_fraction(local.nanoseconds),
                     format_offset(f.tm_gmtoff));
}

std::string format_log_line(std::chrono::system_clock::time_point time, Level level,
                            std::string_view target, std::string_view message) {
  return fmt::format("{} {} {}: {}", format_log_timestamp(time), level_word(level), target, message);
}

std::string format_file_timestamp(std::chrono::system_clock::time_point time) {
  const auto& f = to_local(time).fields;
  return fmt::format("{}-{:02}-{:02}_{:02}-{:02}-{:02}", format_year(f.tm_year + 1900), f.tm_mon + 1,
                     f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
}

}  // namespace trevanquil::logging
