#include "lib/os_error.h"

#include <fmt/format.h>
#include <string.h>

namespace trevanquil {

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r answers a pointer that may or may not be the buffer.
  const char* message = strerror_r(error_number, buffer, sizeof buffer);
  return fmt::format("{} (os error {})", message, error_number);
}

}  // namespace trevanquil
