#pragma once
// Real programs for tests that start programs, and a view of the log lines they leave.

#include <mutex>
#include <string>
#include <vector>

namespace trevanquil::test {

// Writes a /bin/sh script with the body to `path`, makes it executable, answers `path`.
std::string write_script(const std::string& path, const std::string& body);

// Collects every log line (at every level) while it lives, as "<LEVEL> <message>".
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines();
  bool has(const std::string& line);
  // How many of the captured lines begin with `prefix`.
  size_t count_starting(const std::string& prefix);

 private:
  int id_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace trevanquil::test
