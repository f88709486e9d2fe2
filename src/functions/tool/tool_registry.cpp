#include "functions/tool/tool_registry.h"

namespace trevanquil {

// Definitions are not read by this build yet; the registry stays empty.
Status load_tools() { return {}; }

}  // namespace trevanquil
