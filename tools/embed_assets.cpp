// embed-assets: turns a folder of interface files into an asset table for the program.
//
//   embed-assets INPUT_DIR OUTPUT_CPP OUTPUT_BLOB TABLE_NAME
//
// Every file below INPUT_DIR becomes one entry keyed by its URL path ("/index.html",
// "/assets/index-abc.js"): its key text followed by its Brotli-compressed bytes go into
// OUTPUT_BLOB, and OUTPUT_CPP defines `const AssetTable TABLE_NAME` with the records
// ordered by key, the blob pulled in with .incbin, and the SHA-256 list of the ".js"
// files. Build tool only; it is not installed.

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lib/base64.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string key;
  std::string plain;
  std::string compressed;
};

// Quality 9 keeps the build quick; the highest levels shrink these files by only a few
// per cent more at many times the time.
constexpr int BROTLI_QUALITY = 9;

bool read_whole(const fs::path& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string compress(const std::string& plain) {
  size_t size = BrotliEncoderMaxCompressedSize(plain.size());
  if (size == 0) size = plain.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                             reinterpret_cast<const uint8_t*>(plain.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    return {};
  }
  out.resize(size);
  return out;
}

std::string script_hash(const std::string& plain) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  return "'sha256-" + trevanquil::base64_encode(std::string_view(reinterpret_cast<char*>(digest), sizeof digest)) + "'";
}

// A C++ string literal for any bytes.
std::string cpp_literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The file name as a string inside an assembler directive.
std::string asm_string(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += "\\\\\\";
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: embed-assets INPUT_DIR OUTPUT_CPP OUTPUT_BLOB TABLE_NAME\n", stderr);
    return 2;
  }
  const fs::path input_dir = argv[1];
  const std::string output_cpp = argv[2];
  const std::string output_blob = argv[3];
  const std::string table_name = argv[4];
  if (sodium_init() < 0) return 1;

  std::vector<Entry> entries;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(input_dir, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    Entry entry;
    entry.key = "/" + fs::relative(it->path(), input_dir).generic_string();
    if (!read_whole(it->path(), entry.plain)) {
      std::fprintf(stderr, "embed-assets: cannot read %s\n", it->path().c_str());
      return 1;
    }
    entry.compressed = compress(entry.plain);
    if (entry.compressed.empty() && !entry.plain.empty()) {
      std::fprintf(stderr, "embed-assets: cannot compress %s\n", it->path().c_str());
      return 1;
    }
    entries.push_back(std::move(entry));
  }
  if (error) {
    std::fprintf(stderr, "embed-assets: cannot walk %s: %s\n", input_dir.c_str(), error.message().c_str());
    return 1;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

  std::ofstream blob(output_blob, std::ios::binary | std::ios::trunc);
  std::ostringstream records;
  std::ostringstream hashes;
  size_t hash_count = 0;
  uint64_t offset = 0;
  for (const Entry& entry : entries) {
    blob.write(entry.key.data(), static_cast<std::streamsize>(entry.key.size()));
    blob.write(entry.compressed.data(), static_cast<std::streamsize>(entry.compressed.size()));
    records << "    {" << offset << "u, " << entry.key.size() << "u, " << offset + entry.key.size() << "u, "
            << entry.compressed.size() << "u, " << entry.plain.size() << "u},  // " << entry.key << "\n";
    offset += entry.key.size() + entry.compressed.size();
    if (entry.key.size() > 3 && entry.key.compare(entry.key.size() - 3, 3, ".js") == 0) {
      hashes << "    " << cpp_literal(script_hash(entry.plain)) << ",\n";
      ++hash_count;
    }
  }
  blob.close();
  if (!blob) {
    std::fprintf(stderr, "embed-assets: cannot write %s\n", output_blob.c_str());
    return 1;
  }

  std::ofstream cpp(output_cpp, std::ios::trunc);
  const std::string blob_symbol = table_name + "_blob";
  cpp << "// Made by embed-assets from " << input_dir.generic_string() << "; do not edit.\n"
      << "#include \"shell/asset_table.h\"\n\n"
      << "extern \"C\" const unsigned char " << blob_symbol << "[];\n"
      << "__asm__(\".section .rodata\\n.balign 16\\n.global " << blob_symbol << "\\n.type " << blob_symbol
      << ", @object\\n"
      << blob_symbol << ":\\n.incbin \\\"" << asm_string(fs::absolute(output_blob).string())
      << "\\\"\\n.byte 0\\n.previous\\n\");\n\n"
      << "namespace trevanquil {\nnamespace {\n\n"
      << "const AssetRecord RECORDS[] = {\n"
      << (entries.empty() ? "    {0u, 0u, 0u, 0u, 0u},\n" : records.str()) << "};\n\n"
      << "const std::string_view SCRIPT_HASHES[] = {\n"
      << (hash_count == 0 ? "    \"\",\n" : hashes.str()) << "};\n\n"
      << "}  // namespace\n\n"
      << "extern const AssetTable " << table_name << ";\n"
      << "const AssetTable " << table_name << " = {RECORDS, " << entries.size() << "u, " << blob_symbol
      << ", SCRIPT_HASHES, " << hash_count << "u};\n\n"
      << "}  // namespace trevanquil\n";
  cpp.close();
  if (!cpp) {
    std::fprintf(stderr, "embed-assets: cannot write %s\n", output_cpp.c_str());
    return 1;
  }
  return 0;
}
