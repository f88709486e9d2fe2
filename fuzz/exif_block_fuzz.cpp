// Any bytes as an image file: the container reader must find a block inside the data or
// answer an error, and the EXIF reader must answer a value or an error for that block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/exif_block.h"
#include "lib/exif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto block = trevanquil::find_exif_block(bytes);
  if (!block.ok()) return 0;
  const char* start = block->tiff.data();
  if (!block->tiff.empty() && (start < bytes.data() || start + block->tiff.size() > bytes.data() + bytes.size())) {
    std::abort();
  }
  (void)trevanquil::read_date_time_original(block->tiff);
  return 0;
}
