#pragma once
// library_symbol (platform.h), typed for the caller's function pointer.

#include <string>
#include <utility>

#include "platform/platform.h"

namespace trevanquil::platform {

// Loads `symbol` from the library `name` into `into`, whose function type must match the
// symbol's. Fails with the error of library_symbol, leaving `into` as it was.
template <class Function>
Status load_library_function(const std::string& name, const char* symbol, Function& into) {
  auto address = library_symbol(name, symbol);
  if (!address) return std::move(address).error();
  into = reinterpret_cast<Function>(*address);
  return {};
}

}  // namespace trevanquil::platform
