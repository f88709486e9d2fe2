/*
 * Turns a ZipError into the text that invalid_archive and unsupported_archive wrap; a kind outside
 * the enum yields the bare detail.
 */
#include "lib/zip/zip_error.h"

namespace trevanquil::zip {

std::string zip_error_text(const ZipError& error) {
  switch (error.kind) {
    case ZipErrorKind::Io: return error.detail;
    case ZipErrorKind::Invalid: return "invalid Zip archive: " + error.detail;
    case ZipErrorKind::Unsupported: return "unsupported Zip archive: " + error.detail;
  }
  return error.detail;
}

}  // namespace trevanquil::zip
