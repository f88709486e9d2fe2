/*
 * Reads 16-, 32- and 64-bit little-endian integers from unaligned bytes, building each wider read
 * from two narrower ones.
 */
#pragma once
// Little-endian fields of the ZIP records.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace trevanquil::zip {

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p) { return le16(p) | (static_cast<uint32_t>(le16(p + 2)) << 16); }
inline uint64_t le64(const uint8_t* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

}  // namespace trevanquil::zip
