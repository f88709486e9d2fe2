#include "reference_decoder.h"

#include <png.h>

#include <cstring>

namespace trevanquil::test {
namespace {

struct Reader {
  const std::string* file;
  size_t offset = 0;
  std::string error;
};

void read_bytes(png_structp png, png_bytep out, png_size_t size) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (reader->file->size() - reader->offset < size) png_error(png, "read past the end of the file");
  std::memcpy(out, reader->file->data() + reader->offset, size);
  reader->offset += size;
}

void on_error(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  reader->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

}  // namespace

DecodedPng decode_with_libpng(const std::string& file, bool check_crc) {
  DecodedPng result;
  Reader reader{&file, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.ok = false;
    result.error = reader.error;
    return result;
  }
  png_set_read_fn(png, &reader, read_bytes);
  if (check_crc) {
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  } else {
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  }
  png_read_info(png, info);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_expand_16(png);
  png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  result.rgba.assign(size_t{result.width} * result.height * 4, 0);
  rows.resize(result.height);
  for (uint32_t y = 0; y < result.height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(result.rgba.data() + size_t{y} * result.width * 4);
  }
  png_read_image(png, rows.data());
  png_read_end(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  // libpng hands 16-bit samples over in file order (big-endian).
  for (uint16_t& sample : result.rgba) sample = static_cast<uint16_t>((sample >> 8) | (sample << 8));
  result.ok = true;
  return result;
}

}  // namespace trevanquil::test
