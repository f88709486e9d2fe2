#pragma once
// The one boundary to the operating system for the facts that differ between systems.
// Everything above asks here; no other file reads these from the OS directly.

#include <cstddef>
#include <optional>
#include <string>

#include "lib/result.h"

namespace trevanquil::platform {

// An environment variable, or nullopt when unset.
std::optional<std::string> env_var(const char* name);

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
Result<std::string> user_data_dir();

// $HOME when set and non-empty, else the password database's entry for this user.
Result<std::string> home_dir();

// The full path of the running executable.
Result<std::string> current_exe_path();

// Fills the buffer from the system's secure random source; fails with the OS error.
Status secure_random_bytes(void* buffer, size_t size);

}  // namespace trevanquil::platform
