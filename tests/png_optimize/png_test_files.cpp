#include "png_test_files.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "support/test_support.h"

namespace trevanquil::test {
namespace {

uint32_t be32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

std::string u32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

}  // namespace

std::vector<TestChunk> list_chunks(const std::string& file) {
  std::vector<TestChunk> chunks;
  for (size_t offset = 8; offset + 12 <= file.size();) {
    const uint32_t length = be32(file, offset);
    chunks.push_back({file.substr(offset + 4, 4), file.substr(offset + 8, length)});
    offset += 12 + size_t{length};
  }
  return chunks;
}

std::vector<std::string> make_png_fixtures(const std::string& folder) {
  const auto made = run_process(
      {"python3", std::string(TREVANQUIL_SOURCE_DIR) + "/tests/png_optimize/make_png_fixtures.py", folder});
  if (made.exit_code != 0) throw std::runtime_error("fixture maker failed: " + made.err);
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string png_chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  return u32(static_cast<uint32_t>(data.size())) + body + u32(crc);
}

std::string ihdr_data(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type, uint8_t interlace) {
  return u32(width) + u32(height) + std::string{static_cast<char>(depth), static_cast<char>(colour_type), 0, 0,
                                                static_cast<char>(interlace)};
}

std::string png_file(const std::string& ihdr, const std::string& chunks) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + chunks + png_chunk("IEND", "");
}

std::string zlib_stream(const std::string& raw) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  out.resize(size);
  return out;
}

std::string inflate_stream(const std::string& stream) {
  z_stream z{};
  inflateInit(&z);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char buffer[65536];
  int code = Z_OK;
  while (code == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    code = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  if (code != Z_STREAM_END) throw std::runtime_error("broken zlib stream in a chunk");
  return out;
}

}  // namespace trevanquil::test
