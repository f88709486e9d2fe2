#pragma once
// How the updater commands fetch a file: through the "http.download_file" handler with
// resume off, an answer other than "ok" counting as failure with its message.

#include <string>

#include "lib/result.h"

namespace trevanquil {

Status download_to(const std::string& url, const std::string& output_file);

}  // namespace trevanquil
