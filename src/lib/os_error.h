#pragma once
// Operating-system failures read "<system message> (os error N)", and with context
// "<context>: <system message> (os error N)".

#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

std::string os_error_text(int error_number);

inline Error os_error(int error_number) { return make_error(os_error_text(error_number)); }

}  // namespace trevanquil
