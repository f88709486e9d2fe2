#pragma once
// zlib streams: inflating the input's (zlib) and compressing the output's (libdeflate).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil::png {

// Inflates the first `expected` bytes of the stream and stops there: bytes after them,
// and the stream's checksum, are not looked at. Memory grows with the data really
// found, never with `expected` alone. Fails when the stream is damaged or ends early.
Result<std::vector<uint8_t>> inflate_image_data(std::string_view stream, uint64_t expected);

// Inflates a whole stream of at most `limit` bytes; fails on damage, an early end or more data.
Result<std::string> inflate_whole(std::string_view stream, uint64_t limit);

// True when the stream inflates to exactly `expected` bytes with a right checksum and ends
// where `stream` ends: such a stream can be written out again as it is.
bool is_exact_stream(std::string_view stream, uint64_t expected);

// A zlib stream made by libdeflate at `level` (1 to 12).
std::string zlib_compress(const uint8_t* data, size_t size, int level);
inline std::string zlib_compress(std::string_view data, int level) {
  return zlib_compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), level);
}

}  // namespace trevanquil::png
