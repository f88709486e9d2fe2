#pragma once
// The PNG container: signature and chunks. Checksums of the input are not verified
// (a file whose CRCs are wrong is still read); written chunks get correct ones.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil::png {

inline constexpr std::string_view PNG_SIGNATURE{"\x89PNG\r\n\x1a\n", 8};

struct Chunk {
  std::string type;  // four ASCII letters
  std::string data;
};

// The chunks from the one after the signature up to and including IEND; bytes after
// IEND are ignored. Fails on a short or foreign signature and on a truncated file.
Result<std::vector<Chunk>> read_chunks(std::string_view file);

// Appends one chunk (length, type, data, CRC) to `out`.
void append_chunk(std::string& out, std::string_view type, std::string_view data);

// The whole file: signature followed by the chunks in order.
std::string write_png(const std::vector<Chunk>& chunks);

inline bool is_critical(std::string_view type) { return !type.empty() && (type[0] & 0x20) == 0; }

uint32_t read_u32(std::string_view bytes, size_t offset);
uint16_t read_u16(std::string_view bytes, size_t offset);
void append_u32(std::string& out, uint32_t value);
void append_u16(std::string& out, uint16_t value);

}  // namespace trevanquil::png
