#include <dlfcn.h>

#include <mutex>

#include "platform/platform.h"

namespace trevanquil::platform {

Result<void*> library_symbol(const std::string& name, const char* symbol) {
  // dlerror's text is kept per thread, but a loader call on another thread between the
  // failure and the read could still replace it for libraries that share our state.
  static std::mutex mutex;
  std::lock_guard<std::mutex> hold(mutex);
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    return make_error("Cannot load " + name + ": " + (why ? why : "unknown error"));
  }
  dlerror();
  void* address = dlsym(library, symbol);
  if (!address) return make_error(name + " has no symbol " + symbol);
  return address;
}

}  // namespace trevanquil::platform
