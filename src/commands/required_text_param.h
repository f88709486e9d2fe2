#pragma once
// Required text parameters worded "`key` is required" / "`key` must be a string", and
// the same for texts that name a folder or file below a base folder.

#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// The text under `key`. Absent (every key is absent when `params` is not an object):
// logs "fn <handler>: `key` is required" under `log_target` and fails with
// "`key` is required". Present but not a text (null included): "`key` must be a string".
// Holding a NUL byte: logs likewise and fails with "`key` holds a NUL byte".
Result<std::string> get_required_text(const Json& params, std::string_view key, std::string_view handler,
                                      std::string_view log_target);

// As get_required_text, and the text must stay below the folder it is joined to (not
// absolute, no ".." climbing above it); otherwise logs and fails with
// "`key` leads outside its folder: <value>".
Result<std::string> get_contained_path_text(const Json& params, std::string_view key, std::string_view handler,
                                            std::string_view log_target);

}  // namespace trevanquil
