#pragma once
// The release server that offers installers and data packs.

#include <string>

namespace trevanquil {

// The base address (scheme and host, no trailing "/"): TREVANQUIL_RELEASE_BASE when set
// and not empty, else the address this build was configured with.
std::string release_base_address();

}  // namespace trevanquil
