// Font folders as fontconfig knows them.

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include "platform/library_function.h"

namespace trevanquil::platform {
namespace {

// fontconfig is loaded when the font folders are first asked for: only the font list needs
// it, and with freetype, libpng and brotli behind it, mapping it at start would cost every
// start of the program.
struct Fontconfig {
  decltype(&FcInitLoadConfig) init_load_config = nullptr;
  decltype(&FcConfigGetFontDirs) config_get_font_dirs = nullptr;
  decltype(&FcStrListNext) str_list_next = nullptr;
  decltype(&FcStrListDone) str_list_done = nullptr;
  decltype(&FcConfigDestroy) config_destroy = nullptr;
};

template <class Function>
bool load(Function& into, const char* symbol) {
  return load_library_function("libfontconfig.so.1", symbol, into).ok();
}

const Fontconfig* fontconfig() {
  static const std::optional<Fontconfig> loaded = []() -> std::optional<Fontconfig> {
    Fontconfig library;
    if (!load(library.init_load_config, "FcInitLoadConfig") ||
        !load(library.config_get_font_dirs, "FcConfigGetFontDirs") ||
        !load(library.str_list_next, "FcStrListNext") || !load(library.str_list_done, "FcStrListDone") ||
        !load(library.config_destroy, "FcConfigDestroy")) {
      return std::nullopt;
    }
    return library;
  }();
  return loaded ? &*loaded : nullptr;
}

}  // namespace

std::vector<std::string> font_dirs() {
  std::vector<std::string> dirs;
  const Fontconfig* fc = fontconfig();
  if (!fc) return dirs;
  // A configuration of our own: loading it reads the configuration files only, not the
  // fonts, so its font folders are the configured ones without the sub-folders a font
  // scan would add; and no process-wide state is shared with other threads.
  FcConfig* config = fc->init_load_config();
  if (!config) return dirs;
  if (FcStrList* list = fc->config_get_font_dirs(config)) {
    while (FcChar8* dir = fc->str_list_next(list)) {
      const std::string path(reinterpret_cast<const char*>(dir));
      struct stat info;
      if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) dirs.push_back(path);
    }
    fc->str_list_done(list);
  }
  fc->config_destroy(config);
  return dirs;
}

}  // namespace trevanquil::platform
