#pragma once
// The line format of the log files:
// "2024-07-03 14:05:09.123456700 +02:00 INFO kestrix: App version: 0.7.2"

#include <chrono>
#include <string>
#include <string_view>

namespace trevanquil::logging {

enum class Level;

// Local time, a fraction of 3, 6 or 9 digits only as needed, and the UTC offset.
std::string format_log_timestamp(std::chrono::system_clock::time_point time);

std::string format_log_line(std::chrono::system_clock::time_point time, Level level,
                            std::string_view target, std::string_view message);

// "%Y-%m-%d_%H-%M-%S" in local time, as log file names carry it.
std::string format_file_timestamp(std::chrono::system_clock::time_point time);

}  // namespace trevanquil::logging
