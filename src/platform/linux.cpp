#include <pwd.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "lib/os_error.h"
#include "platform/platform.h"

namespace trevanquil::platform {

std::optional<std::string> env_var(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

Result<std::string> home_dir() {
  if (auto home = env_var("HOME"); home && !home->empty()) return *home;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] != '\0') {
    return std::string(found->pw_dir);
  }
  return make_error("Cannot get user's home directory");
}

Result<std::string> user_data_dir() {
  if (auto data_home = env_var("XDG_DATA_HOME"); data_home && !data_home->empty() && (*data_home)[0] == '/') {
    return *data_home;
  }
  auto home = home_dir();
  if (!home) return make_error("Cannot get user's data directory");
  return *home + "/.local/share";
}

Result<std::string> current_exe_path() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return make_error(os_error_text(errno));
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

Status secure_random_bytes(void* buffer, size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::getrandom(bytes, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return {};
}

Result<std::string> os_version() {
  struct utsname names;
  if (::uname(&names) != 0) return os_error(errno);
  return std::string(names.release);
}

}  // namespace trevanquil::platform
