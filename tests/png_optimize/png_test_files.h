#pragma once
// Reading PNG files in tests without the code under test: chunk lists, IHDR fields,
// the fixtures made by make_png_fixtures.py, and small hand-built (often broken) files.

#include <cstdint>
#include <string>
#include <vector>

namespace trevanquil::test {

struct TestChunk {
  std::string type;
  std::string data;
};

// The chunks of a well-formed file, in order.
std::vector<TestChunk> list_chunks(const std::string& file);

// Runs the fixture maker into `folder` and answers the fixture paths, sorted.
std::vector<std::string> make_png_fixtures(const std::string& folder);

// A chunk with its length and a correct checksum.
std::string png_chunk(const std::string& type, const std::string& data);
std::string ihdr_data(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type, uint8_t interlace = 0);
// Signature, IHDR, the given chunks, IEND.
std::string png_file(const std::string& ihdr, const std::string& chunks);
std::string zlib_stream(const std::string& raw);

// Inflates a zlib stream (for comparing compressed chunks by content).
std::string inflate_stream(const std::string& stream);

}  // namespace trevanquil::test
