// optimize_png of png_optimize.h: the file side (reading, attributes, writing).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "image/png_optimize/png_optimize.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::image::png_optimize";

struct InputFile {
  std::string bytes;
  struct stat info {};
};

Result<InputFile> read_input(const std::string& path) {
  InputFile input;
  auto fd = open_regular_file(path, &input.info);
  if (!fd) {
    // A folder counts as opened but unreadable, a device or pipe is named as such, and
    // every other failure is one of opening.
    struct stat info;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return make_error("Failed to read from file");
    if (exists && !S_ISREG(info.st_mode)) return std::move(fd).error();
    return make_error("Failed to open file for reading");
  }
  auto bytes = read_to_end(fd->get(), static_cast<size_t>(input.info.st_size));
  if (!bytes) return make_error("Failed to read from file");
  input.bytes = std::move(*bytes);
  return input;
}

// The input's permissions and access and modification times, given to the output.
Status copy_attributes(const struct stat& from, const std::string& path) {
  if (::chmod(path.c_str(), from.st_mode & 07777) != 0) {
    return make_error("Failed to set permissions of the output file: " + os_error_text(errno));
  }
  const struct timespec times[2] = {from.st_atim, from.st_mtim};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    return make_error("Failed to set times of the output file: " + os_error_text(errno));
  }
  return {};
}

}  // namespace

Result<std::string> optimize_png(const std::string& input_path, const std::string& output_path) {
  log_info(LOG_TARGET, "Processing: {}", input_path);
  auto input = read_input(input_path);
  if (!input) return std::move(input).error();
  log_info(LOG_TARGET, "    file size = {} bytes", input->bytes.size());
  auto optimized = optimize_png_data(input->bytes);
  if (!optimized) return std::move(optimized).error();

  if (auto written = write_file_replacing(output_path, *optimized); !written) {
    return make_error("Failed to write the output file: " + written.message());
  }
  if (auto kept = copy_attributes(input->info, output_path); !kept) return std::move(kept).error();

  const auto before = static_cast<long long>(input->bytes.size());
  const auto after = static_cast<long long>(optimized->size());
  const double change = before > 0 ? 100.0 * double(before - after) / double(before) : 0.0;
  log_info(LOG_TARGET, "    file size = {} bytes ({} bytes = {:.2f}% {})", after, before - after > 0 ? before - after : after - before,
           change >= 0 ? change : -change, after <= before ? "decrease" : "increase");
  log_info(LOG_TARGET, "Output: {}", output_path);
  return output_path;
}

}  // namespace trevanquil
