#include "log/rotating_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "log/log_format.h"

namespace trevanquil::logging {
namespace {

constexpr std::string_view BASE_PREFIX = "app_r";
constexpr std::string_view SUFFIX = ".log";

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> list_names(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

bool is_log_file_name(std::string_view name) {
  return name.size() > BASE_PREFIX.size() + SUFFIX.size() && name.substr(0, BASE_PREFIX.size()) == BASE_PREFIX &&
         std::isdigit(static_cast<unsigned char>(name[BASE_PREFIX.size()])) &&
         name.substr(name.size() - SUFFIX.size()) == SUFFIX;
}

void report(const std::string& what, const std::string& path) {
  const std::string text = what + " " + path + ": " + std::strerror(errno) + "\n";
  [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

RotatingFileWriter::RotatingFileWriter(std::string directory, Clock clock, std::uint64_t rotation_bytes,
                                       size_t files_kept)
    : directory_(std::move(directory)),
      clock_(std::move(clock)),
      rotation_bytes_(rotation_bytes),
      files_kept_(files_kept) {}

RotatingFileWriter::~RotatingFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void RotatingFileWriter::write(const LogRecord& record) {
  if (fd_ < 0 || bytes_written_ > rotation_bytes_) start_new_file();
  if (fd_ < 0) return;
  std::string line = format_log_line(clock_(), record.level, record.target, record.message);
  line += '\n';
  const ssize_t written = ::write(fd_, line.data(), line.size());
  if (written < 0) {
    report("Failed to write log file", current_path_);
    return;
  }
  bytes_written_ += static_cast<std::uint64_t>(written);
}

void RotatingFileWriter::start_new_file() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  bytes_written_ = 0;

  const std::string stamp = format_file_timestamp(clock_());
  const std::string plain = std::string(BASE_PREFIX) + stamp;
  std::string path = directory_ + "/" + plain + std::string(SUFFIX);
  if (exists(path)) {
    // Two files started within one second: the highest restart counter plus one.
    const std::string restart_prefix = plain + ".restart-";
    int next = 0;
    for (const auto& name : list_names(directory_)) {
      if (name.rfind(restart_prefix, 0) != 0 || name.size() != restart_prefix.size() + 4 + SUFFIX.size()) continue;
      const std::string digits = name.substr(restart_prefix.size(), 4);
      if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
      next = std::max(next, std::stoi(digits) + 1);
    }
    path = directory_ + "/" + restart_prefix + fmt::format("{:04}", next) + std::string(SUFFIX);
  }

  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    report("Failed to open log file", path);
    return;
  }
  current_path_ = path;
  remove_old_files();
}

void RotatingFileWriter::remove_old_files() {
  std::vector<std::string> names;
  for (auto& name : list_names(directory_)) {
    if (is_log_file_name(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), std::greater<>());
  for (size_t i = files_kept_; i < names.size(); ++i) {
    const std::string path = directory_ + "/" + names[i];
    if (path != current_path_) ::unlink(path.c_str());
  }
}

}  // namespace trevanquil::logging
