#pragma once
// The logging facade. Every module logs with a target ("kestrix" for the program's
// root, "kestrix::<module>" below it). A disabled level costs one comparison and the
// message is never formatted.

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lib/result.h"
#include "log/log_filter.h"

namespace trevanquil::logging {

enum class Level { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

std::string_view level_word(Level level);

struct LogRecord {
  Level level;
  std::string_view target;
  std::string_view message;
};

// Receives every line that passes the filter, under the writer's lock.
using LogSink = std::function<void(const LogRecord&)>;

struct LoggerOptions {
  LevelFilter filter;
  LogSink file;            // the rotating file writer, or empty
  bool to_stderr = true;   // the console copy
};

// Installs the process-wide logger. A second installation fails.
Status install_logger(LoggerOptions options);

// For tests: a sink that sees every record at every level, whatever the filter says.
// Answers an id for remove_capture_sink.
int add_capture_sink(LogSink sink);
void remove_capture_sink(int id);

// The one comparison of the fast path.
extern std::atomic<int> MAX_ENABLED_LEVEL;

bool enabled(Level level, std::string_view target);
void write(Level level, std::string_view target, std::string_view message);

template <class... Args>
void log(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  if (static_cast<int>(level) > MAX_ENABLED_LEVEL.load(std::memory_order_relaxed)) return;
  if (!enabled(level, target)) return;
  write(level, target, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace trevanquil::logging

namespace trevanquil {

template <class... Args>
void log_error(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  logging::log(logging::Level::Error, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void log_warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  logging::log(logging::Level::Warn, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void log_info(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  logging::log(logging::Level::Info, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void log_debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  logging::log(logging::Level::Debug, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void log_trace(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  logging::log(logging::Level::Trace, target, format, std::forward<Args>(args)...);
}

inline bool log_enabled(logging::Level level, std::string_view target) {
  return static_cast<int>(level) <= logging::MAX_ENABLED_LEVEL.load(std::memory_order_relaxed) &&
         logging::enabled(level, target);
}

// Targets shared by several files.
inline constexpr std::string_view ROOT_LOG_TARGET = "kestrix";

}  // namespace trevanquil
