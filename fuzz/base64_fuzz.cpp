// Base64 content written by worker code: the decoder must never crash, and whatever it
// accepts is canonical, so encoding the bytes again gives back the very same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = trevanquil::base64_decode(text);
  if (decoded && trevanquil::base64_encode(*decoded) != text) std::abort();
  return 0;
}
