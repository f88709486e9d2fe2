// The Deflate64 inflater on arbitrary bytes, handed over in uneven runs.

#include <cstdint>
#include <span>
#include <vector>

#include "lib/zip/deflate64.h"

using namespace trevanquil;
using namespace trevanquil::zip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0;
  size_t run = 1;
  Deflate64Inflater inflater([&]() -> Result<std::span<const uint8_t>> {
    const size_t take = std::min(run, size - offset);
    std::span<const uint8_t> piece(data + offset, take);
    offset += take;
    run = run * 3 % 1021 + 1;
    return piece;
  });
  std::vector<uint8_t> out(4096);
  for (int chunk = 0; chunk < 4096; ++chunk) {
    auto got = inflater.read(out.data(), out.size() - chunk % 7);
    if (!got || *got == 0) break;
  }
  return 0;
}
