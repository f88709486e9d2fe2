// Version texts from definitions and the interface: any bytes must give an answer or an
// error, and the order must be consistent.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/version.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\n');
  const std::string a = input.substr(0, split);
  const std::string b = split == std::string::npos ? a : input.substr(split + 1);

  auto equal = compare_version(a, "=", b);
  auto less = compare_version(a, "<", b);
  auto greater = compare_version(b, ">", a);
  if (equal.ok() != less.ok()) std::abort();
  if (equal.ok()) {
    if (!greater.ok() || *less != *greater) std::abort();
    if (*equal && *less) std::abort();
    auto self = compare_version(a, "eq", a);
    if (!self.ok() || !*self) std::abort();
  }
  (void)compare_version(a, b, a);
  return 0;
}
