#pragma once
// The HTTP command family. Also called directly by the installer download and the updater.

#include "commands/command_result.h"

namespace trevanquil {

// "http.download_file": {"url", "output_file" | "output_path", "resume", "headers"}.
CommandAnswer http_download_file(const Json& params);

}  // namespace trevanquil
