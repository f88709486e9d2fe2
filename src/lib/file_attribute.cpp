/*
 * Builds two JSON descriptions of a path: one from statx and lstat with every value a text, and
 * one from ExifTool copied into a new object. get_basic_attributes fills a sorted map first, so
 * its keys come out in name order. get_file_metadata only needs the path to exist and logs, rather
 * than returns, an ExifTool failure. merge_json_values does the deep copy that get_file_metadata
 * ends with.
 */
#include "lib/file_attribute.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <vector>

#include "lib/exiftool.h"
#include "lib/paths.h"
#include "lib/quoted_path.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::file_attribute";

// Bytes that are not valid UTF-8 give an empty string, not a lossy conversion.
std::string text_or_empty(std::string_view bytes) { return is_valid_utf8(bytes) ? std::string(bytes) : std::string(); }

// readlink neither terminates nor reports truncation, so a result filling the buffer may be cut;
// the buffer doubles (256, 512, ...) until the length is strictly smaller. Any error, including
// not being a link, gives nullopt.
std::optional<std::string> read_link_target(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string format_local_time(int64_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  struct tm local;
  // A time that cannot be converted gives an empty string.
  if (!::localtime_r(&when, &local)) return std::string();
  char text[64];
  const size_t length = ::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // tm_gmtoff is seconds east of UTC. Example: -16200 prints "-04:30".
  const long offset = local.tm_gmtoff;
  const long magnitude = offset < 0 ? -offset : offset;
  return fmt::format("{} {}{:02}:{:02}", std::string_view(text, length), offset < 0 ? '-' : '+', magnitude / 3600,
                     magnitude % 3600 / 60);
}

Result<Json> get_basic_attributes(const std::string& path) {
  struct statx followed;
  // Flags 0 make statx follow links; a requested birth time may still be missing, which stx_mask
  // shows below.
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &followed) != 0) {
    return make_error("File not found");
  }
  std::map<std::string, std::string> record;
  const auto name = file_name_of(path);
  record["PathName"] = name ? text_or_empty(*name) : std::string();

  struct stat own;
  // lstat looks at the link itself, which the followed statx cannot tell apart.
  const bool is_link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  if (is_link) record["PathType"] = "SYMLINK";
  else if (S_ISREG(followed.stx_mode)) record["PathType"] = "FILE";
  else if (S_ISDIR(followed.stx_mode)) record["PathType"] = "DIR";
  else record["PathType"] = "UNKNOWN";

  // readlink fails on anything but a symbolic link, so LinkTarget appears only for links.
  if (auto target = read_link_target(path)) record["LinkTarget"] = text_or_empty(*target);

  record["FileSize"] = std::to_string(followed.stx_size);
  record["FileModifyDate"] = format_local_time(followed.stx_mtime.tv_sec);
  // Not every file system keeps a birth time; the key stays, with the modification time.
  const bool has_birth = (followed.stx_mask & STATX_BTIME) != 0;
  record["FileCreateDate"] = format_local_time(has_birth ? followed.stx_btime.tv_sec : followed.stx_mtime.tv_sec);
  record["FileAccessDate"] = format_local_time(followed.stx_atime.tv_sec);

  Json answer = Json::object();
  for (auto& [key, value] : record) answer[key] = std::move(value);
  return answer;
}

Result<Json> get_file_metadata(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return make_error("Path not exist");
  Json described = Json::object();
  // An ExifTool failure does not fail this call; the answer is then {}.
  if (auto run = run_exiftool(path)) {
    described = std::move(*run);
  } else {
    log_error(LOG_TARGET, "Failed to get metadata by exiftool: {}", quoted_path(run.message()));
  }
  Json answer = Json::object();
  merge_json_values(answer, described);
  return answer;
}

void merge_json_values(Json& target, const Json& source) {
  if (target.is_object() && source.is_object()) {
    for (const auto& [key, value] : source.items()) {
      // A missing key is first set to null so the recursion replaces it whole. Example: target
      // {"a":{"x":1}} and source {"a":{"y":2}} give {"a":{"x":1,"y":2}}.
      if (!target.contains(key)) target[key] = nullptr;
      merge_json_values(target[key], value);
    }
    return;
  }
  target = source;
}

}  // namespace trevanquil
