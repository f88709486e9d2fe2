// GIF through giflib: the first frame, placed on a transparent canvas of the logical
// screen's size, as 8-bit RGBA. Frames are read line by line, never whole, so a frame
// descriptor claiming a huge size costs one line of memory.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

struct MemoryReader {
  std::string_view bytes;
  size_t offset = 0;
};

// Hands giflib up to `wanted` bytes from the buffer. It returns fewer near the end and none once
// the buffer is used up; a negative request counts as zero.
int read_from_memory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), reader->bytes.size() - reader->offset);
  std::memcpy(buffer, reader->bytes.data() + reader->offset, count);
  reader->offset += count;
  return static_cast<int>(count);
}

Error gif_error(int code) {
  const char* text = GifErrorString(code);
  return make_error(std::string("Format error decoding GIF: ") + (text ? text : "unknown error"));
}

// Closes the file through giflib when the handle goes out of scope, so every return path in
// decode_gif releases it.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The row of the frame that the n-th decoded line belongs to.
int interlaced_row(int line, int height) {
  static constexpr int START[] = {0, 4, 2, 1};
  static constexpr int STEP[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = height > START[pass] ? (height - START[pass] + STEP[pass] - 1) / STEP[pass] : 0;
    if (line < rows) return START[pass] + line * STEP[pass];
    line -= rows;
  }
  return height;
}

// Reads the extension blocks, noting the transparent colour of a graphics control block.
bool read_extension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  while (block) {
    // In a graphics control block, byte 0 is its length, bit 0 of byte 1 says a transparent index
    // is set, and byte 4 holds that index. The last such block before the image wins.
    if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4 && (block[1] & 1)) transparent = block[4];
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

Status draw_frame(GifFileType* gif, int transparent, DecodedImage& canvas) {
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours) return make_error("Format error decoding GIF: no colour table");
  // Uses one line buffer of the frame's width. Every line is still read when it falls outside the
  // canvas, so the decoder stays in step with the data.
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  for (int n = 0; n < frame.Height; ++n) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return gif_error(gif->Error);
    const int64_t y = int64_t{frame.Top} + (frame.Interlace ? interlaced_row(n, frame.Height) : n);
    if (y < 0 || y >= canvas.height) continue;
    for (int x = 0; x < frame.Width; ++x) {
      const int64_t cx = int64_t{frame.Left} + x;
      // Pixels that are off the canvas, transparent, or past the colour table are skipped and keep
      // the value the canvas was allocated with.
      if (cx < 0 || cx >= canvas.width || line[x] == transparent || line[x] >= colours->ColorCount) continue;
      const GifColorType& colour = colours->Colors[line[x]];
      uint8_t* px = &canvas.pixels[(static_cast<size_t>(y) * canvas.width + cx) * 4];
      px[0] = colour.Red;
      px[1] = colour.Green;
      px[2] = colour.Blue;
      px[3] = 255;
    }
  }
  return {};
}

}  // namespace

// Records before the first image are read in order; extensions update the transparent index, and
// the first image descriptor ends the loop.
Result<DecodedImage> decode_gif(std::string_view bytes) {
  MemoryReader reader{bytes};
  int error = 0;
  GifHandle gif(DGifOpen(&reader, read_from_memory, &error));
  if (!gif) return gif_error(error);
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return gif_error(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) return make_error("Format error decoding GIF: the file holds no image");
    if (record == EXTENSION_RECORD_TYPE) {
      if (!read_extension(gif.get(), transparent)) return gif_error(gif->Error);
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return gif_error(gif->Error);
    const GifImageDesc& frame = gif->Image;
    uint32_t width = static_cast<uint32_t>(gif->SWidth), height = static_cast<uint32_t>(gif->SHeight);
    // A logical screen of size 0 falls back to the frame's right and bottom edge. For example,
    // Left 10 and Width 20 give a width of 30.
    if (width == 0 || height == 0) {
      width = static_cast<uint32_t>(frame.Left + frame.Width);
      height = static_cast<uint32_t>(frame.Top + frame.Height);
    }
    auto canvas = allocate_image(width, height, PixelLayout::Rgba8);
    if (!canvas) return canvas;
    if (auto drawn = draw_frame(gif.get(), transparent, *canvas); !drawn) return std::move(drawn).error();
    return canvas;
  }
}

}  // namespace trevanquil
