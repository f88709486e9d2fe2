#include "app/logger_setup.h"

#include <filesystem>
#include <memory>

#include "lib/app_dirs.h"
#include "lib/os_error.h"
#include "lib/utf8.h"
#include "log/log.h"
#include "log/rotating_file.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

logging::LevelFilter filter_from_environment() {
  const auto spec = platform::env_var("TREVANQUIL_LOG");
  if (spec && is_valid_utf8(*spec)) {
    if (auto parsed = logging::LevelFilter::parse(*spec)) return *parsed;
  }
  return logging::LevelFilter();
}

}  // namespace

Status setup_logger() {
  auto app_data = get_app_data_dir();
  if (!app_data) return std::move(app_data).error();
  const std::string log_dir = *app_data + "/logs";
  std::error_code error;
  std::filesystem::create_directories(log_dir, error);
  if (error) return os_error(error.value());

  auto writer = std::make_shared<logging::RotatingFileWriter>(log_dir);
  logging::LoggerOptions options;
  options.filter = filter_from_environment();
  options.file = [writer](const logging::LogRecord& record) { writer->write(record); };
  options.to_stderr = true;
  return logging::install_logger(std::move(options));
}

Status setup_console_logger() {
  logging::LoggerOptions options;
  options.filter = filter_from_environment();
  options.to_stderr = true;
  return logging::install_logger(std::move(options));
}

}  // namespace trevanquil
