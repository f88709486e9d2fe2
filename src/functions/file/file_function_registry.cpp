#include "functions/file/file_function_registry.h"

namespace trevanquil {

// Definitions are not read by this build yet; the registry stays empty.
Status load_file_functions() { return {}; }

}  // namespace trevanquil
