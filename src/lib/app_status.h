#pragma once
// The running application's version, "unknown" until the set-up hook stores it.

#include <string>

#include "lib/guarded.h"

namespace trevanquil {

Guarded<std::string>& APP_STATUS();

// A copy of the version. While the lock is poisoned it retries every 10 ms and after
// more than 200 ms logs "Failed to acquire lock APP_STATUS" and answers "".
std::string get_app_version();

// "v" and the first two dot-separated pieces: 2.10.3 -> v2.10, unknown -> vunknown.
std::string app_version_tag();

// What the set-up hook does: store the version unless the lock is poisoned.
void store_app_version(const std::string& version);

// The version this build carries.
inline constexpr const char* BUILT_IN_APP_VERSION = TREVANQUIL_VERSION;

}  // namespace trevanquil
