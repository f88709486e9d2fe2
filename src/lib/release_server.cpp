/*
 * Takes the release base from TREVANQUIL_RELEASE_BASE, or the built-in default when unset or
 * empty, and strips trailing slashes.
 */
#include "lib/release_server.h"

#include "platform/platform.h"

namespace trevanquil {

std::string release_base_address() {
  auto base = platform::env_var("TREVANQUIL_RELEASE_BASE");
  std::string address = base && !base->empty() ? *base : std::string(TREVANQUIL_RELEASE_BASE_DEFAULT);
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

}  // namespace trevanquil
