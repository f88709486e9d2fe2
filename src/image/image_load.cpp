#include "image/image_load.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "image/image_decode.h"
#include "image/png_encode.h"
#include "lib/file_io.h"
#include "lib/paths.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// The extension rule works on the file name: "dir/" -> "dir.png", "dot." -> "dot.png". A
// path without a file name stays as it is, and writing to it fails with the system's text.
std::string with_png_extension(const std::string& path) { return with_extension(path, "png").value_or(path); }

}  // namespace

Result<DecodedImage> load_image(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return make_error("File does not exist: " + path);
  if (!std::filesystem::is_regular_file(status)) return make_error("Path is not a file: " + path);
  const std::string extension = split_path(path).ext;
  // The accepted extensions are exactly those with a decoder. They are all ASCII, and only
  // ASCII letters lower-case into ASCII ones, so ignoring ASCII case decides as Unicode
  // lower-casing would.
  if (!has_image_decoder(extension)) return make_error("Unsupported image format: " + extension);
  auto bytes = read_file_bytes(path);
  if (!bytes) return std::move(bytes).error();
  return decode_image_bytes(*bytes, extension);
}

Result<std::string> save_png(const DecodedImage& image, const std::string& path) {
  const std::string target = with_png_extension(path);
  if (auto parent = ensure_parent_dir(target); !parent) return std::move(parent).error();
  auto png = encode_png(image);
  if (!png) return std::move(png).error();
  if (auto written = write_file_replacing(target, *png); !written) return std::move(written).error();
  return to_valid_utf8(target);
}

}  // namespace trevanquil
