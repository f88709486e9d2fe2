/*
 * Reads DateTimeOriginal from an Exif TIFF block through exiv2 and turns its raw ASCII bytes into
 * a display text. read_date_time_original decodes the block, looks up the key and, for an ASCII
 * value, copies its bytes into date_time_display; other types fall back to exiv2's own rendering.
 * The local helpers split the bytes at NULs, reformat a well-formed date, recognise the two blank
 * forms and escape anything else. exiv2 logging is muted once per process before the first decode.
 */
#include "lib/exif_reader.h"

#include <exiv2/exiv2.hpp>
#include <fmt/format.h>

#include <mutex>
#include <vector>

namespace trevanquil {
namespace {

// The field's texts: split at NULs, a trailing NUL ending the last one.
std::vector<std::string_view> ascii_texts(std::string_view raw) {
  std::vector<std::string_view> texts;
  size_t start = 0;
  for (;;) {
    const size_t nul = raw.find('\0', start);
    texts.push_back(raw.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  // Only one trailing empty text is dropped, so "a\0" gives ["a"], "a\0\0" gives ["a", ""] and
  // empty input gives no texts.
  if (!texts.empty() && texts.back().empty()) texts.pop_back();
  return texts;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Needs the layout "NNNN:NN:NN NN:NN:NN" in the first 19 characters and ignores anything after;
// only digit characters are checked, not ranges. Example: "1234:56:78 90:12:34" becomes
// "1234-56-78 90:12:34".
std::optional<std::string> formatted(std::string_view t) {
  if (t.size() < 19) return std::nullopt;
  for (size_t i = 0; i < 19; ++i) {
    const bool separator = i == 4 || i == 7 || i == 13 || i == 16;
    if (separator ? t[i] != ':' : i == 10 ? t[i] != ' ' : !is_digit(t[i])) return std::nullopt;
  }
  return fmt::format("{}-{}-{} {}:{}:{}", t.substr(0, 4), t.substr(5, 2), t.substr(8, 2), t.substr(11, 2),
                     t.substr(14, 2), t.substr(17, 2));
}

// The two blank forms: all spaces, or spaces with the colons kept.
bool is_blank(std::string_view t) {
  if (t.size() < 19) return false;
  const std::string_view first = t.substr(0, 19);
  return first == "                   " || first == "    :  :     :  :  ";
}

// Escapes quote and backslash with a backslash and any byte outside printable ASCII as \xNN, so
// the result is pure ASCII. Example: a tab becomes \x09.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// exiv2 reports through its own log handler; messages become our error texts instead.
void mute_exiv2_log() {
  static std::once_flag once;
  std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

}  // namespace

std::string date_time_display(std::string_view raw) {
  const auto texts = ascii_texts(raw);
  if (!texts.empty()) {
    if (auto text = formatted(texts.front())) return *text;
    if (is_blank(texts.front())) return "unknown";
  }
  std::string out;
  // A first text that is neither a date nor blank makes every text listed, each quoted, joined by
  // ", "; no texts give an empty string.
  for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + quoted(texts[i]);
  return out;
}

Result<std::optional<std::string>> read_date_time_original(std::string_view tiff) {
  mute_exiv2_log();
  try {
    Exiv2::ExifData exif;
    // decode answers invalidByteOrder when no TIFF header is found; other failures arrive as
    // exceptions caught below.
    const auto order = Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.data()), tiff.size());
    if (order == Exiv2::invalidByteOrder) return make_error("The EXIF block does not start with a TIFF header");
    const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (found == exif.end()) return std::optional<std::string>();
    // Non-ASCII types skip the date rule and use exiv2's own text.
    if (found->typeId() != Exiv2::asciiString) return std::optional<std::string>(found->toString());
    std::string raw(found->size(), '\0');
    // copy needs a byte order argument, which has no effect on single-byte ASCII.
    found->copy(reinterpret_cast<Exiv2::byte*>(raw.data()), Exiv2::bigEndian);
    return std::optional<std::string>(date_time_display(raw));
  } catch (const std::exception& error) {
    return make_error(error.what());
  }
}

}  // namespace trevanquil
