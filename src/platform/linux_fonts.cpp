// Font folders as fontconfig knows them.

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include "platform/platform.h"

namespace trevanquil::platform {

std::vector<std::string> font_dirs() {
  std::vector<std::string> dirs;
  // A configuration of our own: loading it reads the configuration files only, not the
  // fonts, so its font folders are the configured ones without the sub-folders a font
  // scan would add; and no process-wide state is shared with other threads.
  FcConfig* config = FcInitLoadConfig();
  if (!config) return dirs;
  if (FcStrList* list = FcConfigGetFontDirs(config)) {
    while (FcChar8* dir = FcStrListNext(list)) {
      const std::string path(reinterpret_cast<const char*>(dir));
      struct stat info;
      if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) dirs.push_back(path);
    }
    FcStrListDone(list);
  }
  FcConfigDestroy(config);
  return dirs;
}

}  // namespace trevanquil::platform
