#pragma once
// Moving bytes between open files without holding them in memory: the kernel copies
// (copy_file_range) where it can, else a fixed 1 MiB buffer does.

#include <cstdint>

#include "lib/result.h"

namespace trevanquil {

// Copies up to `length` bytes from `in` to `out`, each at its own current offset.
// Answers the number copied, which is less than `length` only at the end of `in`.
Result<uint64_t> copy_bytes(int in, int out, uint64_t length);

// Makes the empty file `out` hold all of `in`: a reflink where the file system shares
// blocks, else copy_bytes to the end.
Status copy_whole_file(int in, int out);

}  // namespace trevanquil
