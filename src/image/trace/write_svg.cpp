#include "image/trace/write_svg.h"

#include <cmath>

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {
namespace {

constexpr char HEX[] = "0123456789ABCDEF";

// Separators are left out where the grammar allows: before a minus sign, and between a
// command letter and its first number.
void append_coordinate(std::string& out, double value, char separator) {
  const size_t at = out.size();
  append_number(out, value);
  if (separator != 0 && out[at] != '-') out.insert(out.begin() + long(at), separator);
}

void append_point(std::string& out, PointF p, bool after_command) {
  append_coordinate(out, p.x, after_command ? 0 : ' ');
  append_coordinate(out, p.y, ',');
}

void append_hex(std::string& out, uint8_t value) {
  out += HEX[value >> 4];
  out += HEX[value & 15];
}

}  // namespace

void append_number(std::string& out, double value) {
  static_assert(PATH_PRECISION == 2, "the digits below are written for two decimals");
  long long hundredths = std::llround(value * 100.0);
  if (hundredths < 0) {
    out += '-';
    hundredths = -hundredths;
  }
  // No zero before the point: ".5" is the same number as "0.5".
  if (hundredths >= 100 || hundredths == 0) out += std::to_string(hundredths / 100);
  int fraction = int(hundredths % 100);
  if (fraction == 0) return;
  out += '.';
  out += char('0' + fraction / 10);
  if (fraction % 10 != 0) out += char('0' + fraction % 10);
}

void append_outline_data(std::string& out, const FittedOutline& outline) {
  if (outline.segments.empty()) return;
  out += 'M';
  append_point(out, outline.start, true);
  // The last segment ends at the start; when it is a line, the close draws it.
  size_t count = outline.segments.size();
  if (count > 1 && outline.segments.back().line) --count;
  // Lines along an axis name only the coordinate that changes, compared as written.
  auto written = [](double value) { return std::llround(value * 100.0); };
  PointF current = outline.start;
  for (size_t i = 0; i < count; ++i) {
    const CurveSegment& s = outline.segments[i];
    if (!s.line) {
      out += 'C';
      append_point(out, s.control1, true);
      append_point(out, s.control2, false);
      append_point(out, s.end, false);
    } else if (written(s.end.x) == written(current.x)) {
      out += 'V';
      append_number(out, s.end.y);
    } else if (written(s.end.y) == written(current.y)) {
      out += 'H';
      append_number(out, s.end.x);
    } else {
      out += 'L';
      append_point(out, s.end, true);
    }
    current = s.end;
  }
  out += 'Z';
}

std::string svg_document(uint32_t width, uint32_t height, const std::vector<ShapePath>& paths) {
  std::string out;
  size_t total = 256;
  for (const ShapePath& p : paths) total += p.data.size() + 64;
  out.reserve(total);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<!-- Generator: Trevanquil raster tracer -->\n";
  out += "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\">\n";
  for (const ShapePath& p : paths) {
    out += "<path d=\"";
    out += p.data;
    out += "\" fill=\"#";
    append_hex(out, p.color.r);
    append_hex(out, p.color.g);
    append_hex(out, p.color.b);
    out += "\" transform=\"translate(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")\"/>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace trevanquil::trace
