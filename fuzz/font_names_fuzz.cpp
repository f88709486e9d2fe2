// Any bytes as a font file: the naming-table reader must answer records or an error,
// and every record's string must lie inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/font_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto records = trevanquil::read_font_name_records(bytes);
  if (!records.ok()) return 0;
  for (const auto& record : *records) {
    const char* start = record.bytes.data();
    const bool inside = record.bytes.empty() ||
                        (start >= bytes.data() && start + record.bytes.size() <= bytes.data() + bytes.size());
    if (!inside) std::abort();
    (void)trevanquil::decode_font_name(record);
  }
  return 0;
}
