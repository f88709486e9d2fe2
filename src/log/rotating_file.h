#pragma once
// The log file writer: one file per start named by its start time, a new file once the
// current one has grown beyond the size limit, the newest files kept. Each line is one
// unbuffered write, so every logged line is on disk when the logging call returns.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "log/log.h"

namespace trevanquil::logging {

inline constexpr std::uint64_t LOG_ROTATION_BYTES = 5'242'880;
inline constexpr size_t LOG_FILES_KEPT = 5;

class RotatingFileWriter {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  RotatingFileWriter(std::string directory, Clock clock = std::chrono::system_clock::now,
                     std::uint64_t rotation_bytes = LOG_ROTATION_BYTES,
                     size_t files_kept = LOG_FILES_KEPT);
  ~RotatingFileWriter();
  RotatingFileWriter(const RotatingFileWriter&) = delete;
  RotatingFileWriter& operator=(const RotatingFileWriter&) = delete;

  // Formats and writes one record; a write failure is reported on standard error and dropped.
  // Not thread-safe by itself: the facade calls it under its lock.
  void write(const LogRecord& record);

  const std::string& current_path() const { return current_path_; }

 private:
  void start_new_file();
  void remove_old_files();

  std::string directory_;
  Clock clock_;
  std::uint64_t rotation_bytes_;
  size_t files_kept_;
  int fd_ = -1;
  std::string current_path_;
  std::uint64_t bytes_written_ = 0;
};

}  // namespace trevanquil::logging
