// make-icons: writes the program's icon as PNG files in the freedesktop icon theme
// layout, for installation:
//
//   make-icons OUTPUT_DIR NAME
//
// makes OUTPUT_DIR/<size>x<size>/apps/NAME.png for each of the usual sizes. Build tool
// only; it is not installed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/png_encode.h"
#include "shell/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make-icons OUTPUT_DIR NAME\n", stderr);
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    trevanquil::DecodedImage image;
    image.width = static_cast<uint32_t>(size);
    image.height = static_cast<uint32_t>(size);
    image.layout = trevanquil::PixelLayout::Rgba8;
    image.pixels = trevanquil::render_app_icon(size);
    auto png = trevanquil::encode_png(image);
    if (!png) {
      std::fprintf(stderr, "make-icons: %s\n", png.message().c_str());
      return 1;
    }
    const std::string size_name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / size_name / "apps";
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / (std::string(argv[2]) + ".png"), std::ios::binary | std::ios::trunc);
    file.write(png->data(), static_cast<std::streamsize>(png->size()));
    if (!file) {
      std::fprintf(stderr, "make-icons: cannot write %s\n", folder.c_str());
      return 1;
    }
  }
  return 0;
}
