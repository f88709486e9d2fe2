// The ZIP reader on arbitrary bytes: open the archive, sanitise every name and read every
// entry to its end. Any outcome but a crash, a hang or a sanitizer report is fine.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "lib/zip/entry_name.h"
#include "lib/zip/entry_reader.h"
#include "lib/zip/zip_archive.h"

using namespace trevanquil::zip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = ::memfd_create("zip", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
    auto archive = ZipArchive::open(fd);
    if (archive) {
      std::vector<uint8_t> buffer(8192);
      for (size_t i = 0; i < archive->size(); ++i) {
        (void)sanitized_components(archive->entry(i).name);
        auto reader = archive->open_entry(i);
        if (!reader) continue;
        // Bounded, so a small bomb cannot make a run slow.
        for (int chunk = 0; chunk < 512; ++chunk) {
          auto got = (*reader)->read(buffer.data(), buffer.size());
          if (!got || *got == 0) break;
        }
      }
    }
  }
  ::close(fd);
  return 0;
}
