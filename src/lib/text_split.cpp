/*
 * Splits text on a literal separator, and splits date-time text into fields by turning separators
 * into blanks, cutting at white space, then at "-" and ":". split_text returns views into the
 * caller's text, which must outlive them.
 */
#include "lib/text_split.h"

#include "lib/unicode_text.h"

namespace trevanquil {

std::vector<std::string_view> split_text(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  if (separator.empty()) {
    // "ab" gives {"", "a", "b", ""}; empty text gives {"", ""}.
    pieces.emplace_back();
    for (size_t position = 0; position < text.size();) {
      const size_t length = char_length_at(text, position);
      pieces.push_back(text.substr(position, length));
      position += length;
    }
    pieces.emplace_back();
    return pieces;
  }
  size_t start = 0;
  for (size_t found; (found = text.find(separator, start)) != std::string_view::npos;) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  // The rest is always pushed: "a,,b" on "," gives {"a", "", "b"}, and text without the separator
  // comes back alone.
  pieces.push_back(text.substr(start));
  return pieces;
}

namespace {

// Capital Z goes; capital T, "+" and "." become blanks so they separate fields.
std::string normalise_datetime(std::string_view datetime) {
  std::string out;
  out.reserve(datetime.size());
  for (const char c : datetime) {
    if (c == 'Z') continue;
    out.push_back(c == 'T' || c == '+' || c == '.' ? ' ' : c);
  }
  return out;
}

// With "-", the result is "-" plus the part after the first sign up to the next, so "-05:00" stays
// "-05:00"; with ":" only, the "+" blanked by normalising is put back.
std::string zone_of(std::string_view field) {
  if (field.find('-') != std::string_view::npos) {
    const size_t first_cut = field.find_first_of("-+");
    const std::string_view after = field.substr(first_cut + 1);
    return "-" + std::string(after.substr(0, after.find_first_of("-+")));
  }
  if (field.find(':') != std::string_view::npos) return "+" + std::string(field);
  return "";
}

}  // namespace

Result<DateTimeFields> split_datetime(std::string_view datetime) {
  const std::string normal = normalise_datetime(datetime);
  const auto fields = split_at_white_space(normal);
  // Example: "y-m-dTh:m+08:00" becomes "y-m-d h:m 08:00", giving year "y", month "m", day "d",
  // hour "h", minute "m", second "00" and timezone "+08:00".
  if (fields.size() < 2) return make_error("Invalid datetime format");
  const auto date = split_text(fields[0], "-");
  if (date.size() != 3) return make_error("Invalid date format");
  const auto time = split_text(fields[1], ":");
  if (time.size() < 2) return make_error("Invalid time format");
  DateTimeFields out;
  out.year = date[0];
  out.month = date[1];
  out.day = date[2];
  out.hour = time[0];
  out.minute = time[1];
  out.second = time.size() > 2 ? std::string(time[2]) : "00";
  if (fields.size() > 2) out.timezone = zone_of(fields[2]);
  return out;
}

}  // namespace trevanquil
