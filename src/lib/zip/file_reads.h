#pragma once
// Positioned reads of the archive file.

#include <cstddef>
#include <cstdint>

#include "lib/result.h"

namespace trevanquil::zip {

// Up to `size` bytes at `offset`, fewer only at the end of the file; retries interrupted reads.
Result<size_t> read_at(int fd, uint8_t* buffer, size_t size, uint64_t offset);

// Exactly `size` bytes at `offset`; a short read fails with `short_detail` as an invalid archive.
Status read_exact_at(int fd, uint8_t* buffer, size_t size, uint64_t offset, const char* short_detail);

}  // namespace trevanquil::zip
