#include "support/test_programs.h"

#include <sys/stat.h>

#include <algorithm>

#include "log/log.h"
#include "support/test_support.h"

namespace trevanquil::test {

std::string write_script(const std::string& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

LogCapture::LogCapture() {
  id_ = logging::add_capture_sink([this](const logging::LogRecord& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    lines_.push_back(std::string(logging::level_word(record.level)) + " " + std::string(record.message));
  });
}

LogCapture::~LogCapture() { logging::remove_capture_sink(id_); }

std::vector<std::string> LogCapture::lines() {
  std::lock_guard<std::mutex> hold(mutex_);
  return lines_;
}

size_t LogCapture::count_starting(const std::string& prefix) {
  size_t count = 0;
  for (const auto& line : lines()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

bool LogCapture::has(const std::string& line) {
  const auto all = lines();
  return std::find(all.begin(), all.end(), line) != all.end();
}

}  // namespace trevanquil::test
