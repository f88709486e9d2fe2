#pragma once
// "template.list_templates" and "template.get_template_content": the design page's
// templates, read from the templates folder.

#include "commands/command_result.h"

namespace trevanquil {

// "scope", "category". Content: [{"meta", "name", "preview"}] sorted by name.
CommandAnswer list_templates(const Json& params);

// "scope", "category", "template", "content_file" (may name a file in a sub-folder of the
// template). Content: the file's text.
CommandAnswer load_template(const Json& params);

}  // namespace trevanquil
