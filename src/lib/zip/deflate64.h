#pragma once
// Our inflater for Deflate64 ("enhanced deflate"): deflate with a 64 KiB window, length
// code 285 carrying 16 extra bits, and distance codes 30 and 31. No packaged library
// reads it. Streams through the caller's buffers; holds only the window.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "lib/result.h"

namespace trevanquil::zip {

// Hands out the next run of compressed bytes, empty at their end.
using ByteSupply = std::function<Result<std::span<const uint8_t>>()>;

class Deflate64Inflater {
 public:
  explicit Deflate64Inflater(ByteSupply supply);
  ~Deflate64Inflater();
  Deflate64Inflater(const Deflate64Inflater&) = delete;
  Deflate64Inflater& operator=(const Deflate64Inflater&) = delete;

  // Up to `capacity` bytes of output; 0 only after the last block. Damaged or truncated
  // input fails with a text that names the fault.
  Result<size_t> read(uint8_t* out, size_t capacity);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace trevanquil::zip
