#pragma once
// Failures of the ZIP reader: a kind and a detail. The plain text is the detail alone for
// an input/output failure, else "invalid Zip archive: " or "unsupported Zip archive: "
// followed by the detail.

#include <string>

#include "lib/result.h"

namespace trevanquil::zip {

enum class ZipErrorKind { Io, Invalid, Unsupported };

struct ZipError {
  ZipErrorKind kind;
  std::string detail;
};

std::string zip_error_text(const ZipError& error);

inline Error invalid_archive(const std::string& detail) {
  return make_error(zip_error_text({ZipErrorKind::Invalid, detail}));
}
inline Error unsupported_archive(const std::string& detail) {
  return make_error(zip_error_text({ZipErrorKind::Unsupported, detail}));
}

}  // namespace trevanquil::zip
