#include "lib/base64.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>

namespace trevanquil {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t INVALID = 0xFF;
constexpr char PAD = '=';

constexpr std::array<uint8_t, 256> make_decode_table() {
  std::array<uint8_t, 256> table{};
  for (auto& value : table) value = INVALID;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(ALPHABET[i])] = i;
  return table;
}
constexpr auto DECODE = make_decode_table();

Error invalid_symbol(size_t offset, uint8_t byte) {
  return make_error(fmt::format("Invalid symbol {}, offset {}.", byte, offset));
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    text += ALPHABET[group >> 18 & 63];
    text += ALPHABET[group >> 12 & 63];
    text += ALPHABET[group >> 6 & 63];
    text += ALPHABET[group & 63];
  }
  const size_t left = bytes.size() - i;
  if (left == 1) {
    const uint32_t group = at(i) << 16;
    text += ALPHABET[group >> 18 & 63];
    text += ALPHABET[group >> 12 & 63];
    text += "==";
  } else if (left == 2) {
    const uint32_t group = at(i) << 16 | at(i + 1) << 8;
    text += ALPHABET[group >> 18 & 63];
    text += ALPHABET[group >> 12 & 63];
    text += ALPHABET[group >> 6 & 63];
    text += PAD;
  }
  return text;
}

Result<std::string> base64_decode(std::string_view text) {
  const auto byte_at = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const size_t length = text.size();
  const size_t remainder = length % 4;
  // A lone stray last byte (a line break, say) is named before the length is.
  if (remainder == 1 && byte_at(length - 1) != PAD && DECODE[byte_at(length - 1)] == INVALID) {
    return invalid_symbol(length - 1, byte_at(length - 1));
  }
  // Every quad but the last is plain symbols; the last may carry padding.
  size_t body = length - remainder;
  if (remainder == 0 && body >= 4) body -= 4;

  std::string bytes;
  bytes.reserve(length / 4 * 3 + 3);
  for (size_t i = 0; i < body; i += 4) {
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      const uint8_t value = DECODE[byte_at(i + k)];
      if (value == INVALID) return invalid_symbol(i + k, byte_at(i + k));
      group = group << 6 | value;
    }
    bytes += static_cast<char>(group >> 16);
    bytes += static_cast<char>(group >> 8 & 0xFF);
    bytes += static_cast<char>(group & 0xFF);
  }

  uint8_t morsels[4] = {0, 0, 0, 0};
  size_t morsel_count = 0, padding = 0, first_padding = 0;
  uint8_t last_symbol = 0;
  for (size_t i = body; i < length; ++i) {
    const size_t in_quad = i - body;
    const uint8_t symbol = byte_at(i);
    if (symbol == PAD) {
      if (in_quad < 2) return invalid_symbol(i, symbol);
      if (padding == 0) first_padding = i;
      padding += 1;
      continue;
    }
    if (padding > 0) return invalid_symbol(first_padding, PAD);
    const uint8_t value = DECODE[symbol];
    if (value == INVALID) return invalid_symbol(i, symbol);
    last_symbol = symbol;
    morsels[morsel_count++] = value;
  }
  if (length > 0 && morsel_count < 2) {
    return make_error(fmt::format("Invalid input length: {}", body + morsel_count));
  }
  if ((padding + morsel_count) % 4 != 0) return make_error("Invalid padding");

  const size_t tail_bytes = morsel_count * 6 / 8;
  const uint32_t group = static_cast<uint32_t>(morsels[0]) << 26 | static_cast<uint32_t>(morsels[1]) << 20 |
                         static_cast<uint32_t>(morsels[2]) << 14 | static_cast<uint32_t>(morsels[3]) << 8;
  const uint32_t unused_bits = tail_bytes == 0 ? ~0u : (~0u >> (tail_bytes * 8));
  if (morsel_count > 0 && (group & unused_bits) != 0) {
    return make_error(fmt::format("Invalid last symbol {}, offset {}.", last_symbol, body + morsel_count - 1));
  }
  for (size_t k = 0; k < tail_bytes; ++k) bytes += static_cast<char>(group >> (24 - 8 * k) & 0xFF);
  return bytes;
}

}  // namespace trevanquil
