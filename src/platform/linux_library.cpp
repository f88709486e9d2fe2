#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace trevanquil::platform {
namespace {

// The folders the dynamic loader searches for this program's own libraries (its run path
// with $ORIGIN expanded among them).
std::vector<std::string> program_search_folders() {
  std::vector<std::string> folders;
  void* program = dlopen(nullptr, RTLD_NOW);
  if (!program) return folders;
  Dl_serinfo size{};
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    std::vector<unsigned char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned int i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
    }
  }
  dlclose(program);
  return folders;
}

}  // namespace

Result<void*> library_symbol(const std::string& name, const char* symbol) {
  // dlerror's text is kept per thread, but a loader call on another thread between the
  // failure and the read could still replace it for libraries that share our state.
  static std::mutex mutex;
  std::lock_guard<std::mutex> hold(mutex);
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    const std::string error = "Cannot load " + name + ": " + (why ? why : "unknown error");
    // A loader that stands between us and dlopen (AddressSanitizer's does) hides our run
    // path from the search, so the program's own folders are tried by name as well.
    if (name.find('/') == std::string::npos) {
      for (const auto& folder : program_search_folders()) {
        library = dlopen((folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library) break;
      }
    }
    if (!library) return make_error(error);
  }
  dlerror();
  void* address = dlsym(library, symbol);
  if (!address) return make_error(name + " has no symbol " + symbol);
  return address;
}

}  // namespace trevanquil::platform
