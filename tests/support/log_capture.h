#pragma once
// Collects the log lines written while it lives, as "<LEVEL> <message>".

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "log/log.h"

namespace trevanquil::test {

class LogCapture {
 public:
  LogCapture() {
    id_ = logging::add_capture_sink([this](const logging::LogRecord& record) {
      std::lock_guard<std::mutex> hold(mutex_);
      lines_.push_back(std::string(logging::level_word(record.level)) + " " + std::string(record.message));
    });
  }
  ~LogCapture() { logging::remove_capture_sink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> hold(mutex_);
    return lines_;
  }
  bool has(const std::string& line) {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  // How many lines begin with `prefix`.
  size_t count_starting(const std::string& prefix) {
    size_t count = 0;
    for (const auto& line : lines()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

 private:
  int id_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace trevanquil::test
