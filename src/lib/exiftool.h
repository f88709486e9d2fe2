#pragma once
// ExifTool's description of one file, through the tool "tool.exe.exiftool".

#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

inline constexpr const char* EXIFTOOL_TOOL_NAME = "tool.exe.exiftool";

// Runs ExifTool with "-j", "-g" and the path and answers the first element of the JSON
// array it prints (a copy), {} when it prints nothing, and null for an empty array or any
// other JSON value. A path beginning with "-" is passed as "./<path>" so it can never be
// read as an option. Fails with "Tool `tool.exe.exiftool` not available, please install
// it first." (also logged) when the tool is not available; errors of the tool registry
// and of the run pass unchanged; unparsable output fails with the JSON reader's text.
// Blocks until ExifTool exits; safe to call from several threads.
Result<Json> run_exiftool(const std::string& path);

}  // namespace trevanquil
