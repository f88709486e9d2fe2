// JPEG through libjpeg-turbo: grey stays grey, everything else becomes 8-bit RGB
// (CMYK and YCCK converted here, since the library leaves them as four channels).
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <string>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

// A progressive file with thousands of tiny scans costs minutes of work for a few bytes.
constexpr int MAX_SCANS = 1000;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  std::string message;
};

[[noreturn]] void fail_decoding(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  char text[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, text);
  errors->message = text;
  std::longjmp(errors->jump, 1);
}

// Warnings about damaged data are tolerated, but a file that ends early is an error:
// the library would otherwise hand back a picture whose lower part is invented grey.
void on_message(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) fail_decoding(cinfo);
}

void limit_scans(j_common_ptr cinfo) {
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number > MAX_SCANS) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->message = "too many progressive scans";
    std::longjmp(errors->jump, 1);
  }
}

uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Adobe writes CMYK inverted, which is how almost every CMYK JPEG is stored.
void cmyk_to_rgb(const uint8_t* in, uint8_t* out, size_t width, bool inverted) {
  for (size_t x = 0; x < width; ++x) {
    const uint8_t* k = in + x * 4;
    const unsigned c = inverted ? k[0] : 255 - k[0], m = inverted ? k[1] : 255 - k[1];
    const unsigned y = inverted ? k[2] : 255 - k[2], black = inverted ? k[3] : 255 - k[3];
    out[x * 3 + 0] = mul255(c, black);
    out[x * 3 + 1] = mul255(m, black);
    out[x * 3 + 2] = mul255(y, black);
  }
}

// The library reports errors by longjmp, so the two steps that call it hold no C++
// objects of their own: the jump then skips no destructor.
bool read_header(jpeg_decompress_struct& cinfo, ErrorManager& errors) {
  if (setjmp(errors.jump)) return false;
  jpeg_read_header(&cinfo, TRUE);
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  return true;
}

bool read_pixels(jpeg_decompress_struct& cinfo, ErrorManager& errors, uint8_t* pixels, uint8_t* cmyk_row) {
  if (setjmp(errors.jump)) return false;
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * (cmyk_row ? 3 : cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    uint8_t* target = pixels + stride * cinfo.output_scanline;
    JSAMPROW row = cmyk_row ? cmyk_row : target;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmyk_row) cmyk_to_rgb(cmyk_row, target, cinfo.output_width, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};

  Decompressor() {
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = fail_decoding;
    errors.base.emit_message = on_message;
    progress.progress_monitor = limit_scans;
    jpeg_create_decompress(&cinfo);
    // Progressive files keep every coefficient in memory; the library's own pool is held
    // to the same limit as the pixels (it fails instead of spilling to disk).
    cinfo.mem->max_memory_to_use = static_cast<long>(MAX_DECODE_BYTES);
    cinfo.progress = &progress;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  Error error() const { return make_error("Format error decoding JPEG: " + errors.message); }
};

}  // namespace

Result<DecodedImage> decode_jpeg(std::string_view bytes) {
  Decompressor jpeg;
  jpeg_mem_src(&jpeg.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (!read_header(jpeg.cinfo, jpeg.errors)) return jpeg.error();

  const bool grey = jpeg.cinfo.out_color_space == JCS_GRAYSCALE;
  const bool cmyk = jpeg.cinfo.out_color_space == JCS_CMYK;
  const unsigned decoded_channels = grey ? 1 : cmyk ? 4 : 3;
  if (auto budget = check_decode_budget(jpeg.cinfo.image_width, jpeg.cinfo.image_height, decoded_channels); !budget) {
    return std::move(budget).error();
  }
  auto image = allocate_image(jpeg.cinfo.image_width, jpeg.cinfo.image_height, grey ? PixelLayout::Grey8 : PixelLayout::Rgb8);
  if (!image) return image;
  std::vector<uint8_t> cmyk_row(cmyk ? static_cast<size_t>(jpeg.cinfo.image_width) * 4 : 0);
  if (!read_pixels(jpeg.cinfo, jpeg.errors, image->pixels.data(), cmyk ? cmyk_row.data() : nullptr)) return jpeg.error();
  return image;
}

}  // namespace trevanquil
