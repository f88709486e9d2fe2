/*
 * Process-wide logger. One lazily created LoggerState, guarded by its mutex, holds the installed
 * options and any capture sinks. MAX_ENABLED_LEVEL mirrors the most verbose level either one
 * accepts and can be read without the lock. install_logger succeeds once, while capture sinks can
 * be added and removed at any time. write hands each record to every capture sink before the
 * installed filter decides on the file and stderr copies.
 */
#include "log/log.h"

#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>

namespace trevanquil::logging {

// Zero while nothing is installed or captured; it is refreshed under the state mutex on each
// install and each sink change.
std::atomic<int> MAX_ENABLED_LEVEL{0};

namespace {

struct LoggerState {
  std::mutex mutex;
  std::optional<LoggerOptions> installed;
  std::map<int, LogSink> capture_sinks;
  int next_sink_id = 1;
};

LoggerState& state() {
  static LoggerState* instance = new LoggerState();  // outlives every thread that logs at exit
  return *instance;
}

void refresh_max_level_locked(LoggerState& s) {
  int max = s.installed ? static_cast<int>(s.installed->filter.max_level()) : 0;
  // Any capture sink lifts the level to Trace, so captures see every record whatever the installed
  // filter allows.
  if (!s.capture_sinks.empty()) max = static_cast<int>(Level::Trace);
  MAX_ENABLED_LEVEL.store(max, std::memory_order_relaxed);
}

void write_console_copy(const LogRecord& record) {
  static const bool colour = isatty(STDERR_FILENO) == 1;
  std::string line;
  if (colour) {
    const char* code = record.level == Level::Error ? "\x1b[31m"
                       : record.level == Level::Warn ? "\x1b[33m"
                       : record.level == Level::Info ? "\x1b[32m"
                                                     : "\x1b[2m";
    line = fmt::format("{}{}\x1b[0m [{}] {}\n", code, level_word(record.level),
                       record.target.empty() ? "<unnamed>" : record.target, record.message);
  } else {
    line = fmt::format("{} [{}] {}\n", level_word(record.level),
                       record.target.empty() ? "<unnamed>" : record.target, record.message);
  }
  // One write per line so lines of different threads never interleave.
  [[maybe_unused]] auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

std::string_view level_word(Level level) {
  switch (level) {
    case Level::Error: return "ERROR";
    case Level::Warn: return "WARN";
    case Level::Info: return "INFO";
    case Level::Debug: return "DEBUG";
    case Level::Trace: return "TRACE";
    case Level::Off: break;
  }
  return "OFF";
}

Status install_logger(LoggerOptions options) {
  auto& s = state();
  std::lock_guard<std::mutex> hold(s.mutex);
  if (s.installed) {
    return make_error("attempted to set a logger after the logging system was already initialized");
  }
  s.installed.emplace(std::move(options));
  refresh_max_level_locked(s);
  return {};
}

int add_capture_sink(LogSink sink) {
  auto& s = state();
  std::lock_guard<std::mutex> hold(s.mutex);
  const int id = s.next_sink_id++;
  s.capture_sinks.emplace(id, std::move(sink));
  refresh_max_level_locked(s);
  return id;
}

void remove_capture_sink(int id) {
  auto& s = state();
  std::lock_guard<std::mutex> hold(s.mutex);
  s.capture_sinks.erase(id);
  refresh_max_level_locked(s);
}

bool enabled(Level level, std::string_view target) {
  auto& s = state();
  std::lock_guard<std::mutex> hold(s.mutex);
  // With a sink present, every level and target counts as enabled, which matches the Trace level
  // set above.
  if (!s.capture_sinks.empty()) return true;
  return s.installed && s.installed->filter.allows_level(level, target);
}

void write(Level level, std::string_view target, std::string_view message) {
  auto& s = state();
  std::lock_guard<std::mutex> hold(s.mutex);
  const LogRecord record{level, target, message};
  // Sinks run while the mutex is held, so a sink must not call back into logging; sinks also
  // receive records the filter drops below.
  for (const auto& [id, sink] : s.capture_sinks) sink(record);
  // This filter also sees the message, unlike enabled, which checks only the level and target.
  if (!s.installed || !s.installed->filter.allows(level, target, message)) return;
  if (s.installed->file) s.installed->file(record);
  if (s.installed->to_stderr) write_console_copy(record);
}

}  // namespace trevanquil::logging
