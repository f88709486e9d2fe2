#include "image/image_load.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "image/image_decode.h"
#include "image/png_encode.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// The text after the file name's last dot; empty when the name has no dot, only a
// leading one, or is not valid UTF-8. (The shared split_path rules, kept here until
// that helper is in this tree.)
std::string file_extension(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || !is_valid_utf8(name)) return {};
  return std::string(name.substr(dot + 1));
}

// "photo.jpg" -> "photo.png", "archive.tar.gz" -> "archive.tar.png", "out" -> "out.png".
std::string with_png_extension(const std::string& path) {
  const std::string extension = file_extension(path);
  if (extension.empty() || !path.ends_with(extension)) return path + ".png";
  return path.substr(0, path.size() - extension.size()) + "png";
}

// Creates the folder that will hold `path`, with every missing folder above it.
Status ensure_parent_folder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return {};
  std::error_code error;
  std::filesystem::create_directories(path.substr(0, slash), error);
  if (error) return os_error(error.value());
  return {};
}

}  // namespace

Result<DecodedImage> load_image(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return make_error("File does not exist: " + path);
  if (!std::filesystem::is_regular_file(status)) return make_error("Path is not a file: " + path);
  const std::string extension = file_extension(path);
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
  if (auto parent = ensure_parent_folder(target); !parent) return std::move(parent).error();
  auto png = encode_png(image);
  if (!png) return std::move(png).error();
  if (auto written = write_file_replacing(target, *png); !written) return std::move(written).error();
  return to_valid_utf8(target);
}

}  // namespace trevanquil
