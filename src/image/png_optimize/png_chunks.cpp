#include "image/png_optimize/png_chunks.h"

#include <libdeflate.h>

namespace trevanquil::png {
namespace {

constexpr uint32_t MAX_CHUNK_LENGTH = 0x7fffffffu;

bool is_chunk_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

uint32_t read_u32(std::string_view bytes, size_t offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t read_u16(std::string_view bytes, size_t offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void append_u32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void append_u16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value & 0xff));
}

Result<std::vector<Chunk>> read_chunks(std::string_view file) {
  if (file.size() < PNG_SIGNATURE.size()) return make_error("Not a PNG file: too small");
  if (file.substr(0, PNG_SIGNATURE.size()) != PNG_SIGNATURE) return make_error("Invalid PNG header detected");
  std::vector<Chunk> chunks;
  size_t offset = PNG_SIGNATURE.size();
  for (;;) {
    if (file.size() - offset < 8) return make_error("Missing data in the file; the file is truncated");
    const uint32_t length = read_u32(file, offset);
    std::string type(file.substr(offset + 4, 4));
    if (length > MAX_CHUNK_LENGTH) return make_error("Invalid chunk length " + std::to_string(length));
    for (char c : type) {
      if (!is_chunk_letter(c)) return make_error("Invalid chunk type in the file; the file is damaged");
    }
    // Data and the 4-byte checksum, which is skipped unread.
    if (file.size() - offset - 8 < uint64_t{length} + 4) {
      return make_error("Missing data in the file; the file is truncated");
    }
    chunks.push_back(Chunk{type, std::string(file.substr(offset + 8, length))});
    offset += 12 + size_t{length};
    if (type == "IEND") return chunks;
  }
}

void append_chunk(std::string& out, std::string_view type, std::string_view data) {
  append_u32(out, static_cast<uint32_t>(data.size()));
  const size_t type_offset = out.size();
  out.append(type);
  out.append(data);
  append_u32(out, libdeflate_crc32(0, out.data() + type_offset, out.size() - type_offset));
}

std::string write_png(const std::vector<Chunk>& chunks) {
  size_t total = PNG_SIGNATURE.size();
  for (const auto& chunk : chunks) total += chunk.data.size() + 12;
  std::string out;
  out.reserve(total);
  out.append(PNG_SIGNATURE);
  for (const auto& chunk : chunks) append_chunk(out, chunk.type, chunk.data);
  return out;
}

}  // namespace trevanquil::png
