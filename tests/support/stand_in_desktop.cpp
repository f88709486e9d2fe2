#include "support/stand_in_desktop.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace trevanquil::test {

StandInDesktop::StandInDesktop()
    : config_env_("XDG_CONFIG_HOME", (temp_ / "config").c_str()),
      data_dirs_env_("XDG_DATA_DIRS", (temp_ / "system-data").c_str()),
      desktop_env_("XDG_CURRENT_DESKTOP", nullptr),
      bus_env_("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trevanquil-test-bus") {
  const std::string program = temp_ / "standin.sh";
  // Written under another name and renamed, so a reader never sees half of it.
  write_file(program, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + received_path() + ".part'\nmv '" + received_path() +
                          ".part' '" + received_path() + "'\n");
  ::chmod(program.c_str(), 0755);
  write_file(app_data_.data_home() + "/applications/trevanquil-standin.desktop",
             "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + program +
                 " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
                 "x-scheme-handler/file;inode/directory;\n");
  write_file(temp_ / "config/mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=trevanquil-standin.desktop\n"
             "x-scheme-handler/https=trevanquil-standin.desktop\n"
             "x-scheme-handler/mailto=trevanquil-standin.desktop\n"
             "x-scheme-handler/file=trevanquil-standin.desktop\n"
             "inode/directory=trevanquil-standin.desktop\n");
  std::filesystem::create_directories(temp_ / "system-data");
}

std::string StandInDesktop::wait_for_received() const {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (std::filesystem::exists(received_path())) return read_file(received_path());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(stand-in never ran)";
}

}  // namespace trevanquil::test
