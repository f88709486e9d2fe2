#pragma once
// The structured description of an OS error that some log lines carry:
// Os { code: 13, kind: PermissionDenied, message: "Permission denied" }

#include <string>

namespace trevanquil {

std::string os_error_debug_form(int error_number);

}  // namespace trevanquil
