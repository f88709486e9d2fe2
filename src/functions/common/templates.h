#pragma once
// The templates folder: <scope>/<category>/<template>/ holding meta.json, an optional
// preview.webp and the template's content files. Only read, never written.

#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// One item {"meta", "name", "preview"} per sub-folder of the category folder that has a
// readable meta.json (others are left out with an error line), sorted by name byte-wise.
// "preview" is preview.webp's bytes as numbers, [] when it cannot be read (a warning).
// A missing category folder fails with "Template category not found" (logged); one that
// cannot be listed fails with the OS error.
Result<Json> list_template_items(const std::string& category_dir);

// The file's text. Missing: "Template content file not found"; unreadable or not UTF-8:
// "read content file error" (both logged with the detail).
Result<std::string> read_template_content(const std::string& path);

}  // namespace trevanquil
