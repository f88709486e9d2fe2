#pragma once
// The installed fonts with the names stored in each font file.

#include "commands/command_result.h"

namespace trevanquil {

CommandAnswer font_list_system_fonts(const Json& params);

}  // namespace trevanquil
