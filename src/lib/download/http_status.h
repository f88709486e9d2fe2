#pragma once
// Standard reason phrases of HTTP status codes.

#include <string>

namespace trevanquil {

// "404 Not Found"; a code without a known phrase reads "599 <unknown status code>".
std::string status_with_reason(long code);

}  // namespace trevanquil
