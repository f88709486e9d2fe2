#include "lib/json.h"

#include <fmt/format.h>

namespace trevanquil {
namespace {

struct TextPosition {
  size_t line = 1;
  size_t column = 0;
};

TextPosition position_of(std::string_view text, size_t offset) {
  TextPosition position;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 0;
    } else {
      ++position.column;
    }
  }
  return position;
}

// Finds the first opening bracket beyond the nesting limit, skipping string contents.
std::optional<size_t> find_excess_nesting(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > JSON_NESTING_LIMIT) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

std::string without_exception_prefix(std::string text) {
  // nlohmann prefixes "[json.exception.parse_error.101] "; the reader's own words follow.
  if (!text.empty() && text[0] == '[') {
    const auto end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

void append_debug_string(std::string& out, std::string_view text) {
  out += '"';
  for (const unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{{{:x}}}", c);
        else out += static_cast<char>(c);
    }
  }
  out += '"';
}

void append_debug_form(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: out += "Null"; return;
    case Json::value_t::boolean: out += value.get<bool>() ? "Bool(true)" : "Bool(false)"; return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      out += "Number(" + to_compact_text(value) + ")";
      return;
    case Json::value_t::string:
      out += "String(";
      append_debug_string(out, value.get_ref<const std::string&>());
      out += ")";
      return;
    case Json::value_t::array: {
      out += "Array [";
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ", ";
        first = false;
        append_debug_form(out, element);
      }
      out += "]";
      return;
    }
    case Json::value_t::object: {
      out += "Object {";
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ", ";
        first = false;
        append_debug_string(out, key);
        out += ": ";
        append_debug_form(out, member);
      }
      out += "}";
      return;
    }
    default: out += to_compact_text(value); return;
  }
}

// The reader takes "-0" for the integer 0, where JSON means the number -0, which is no
// integer. A signed zero can only come from that text ("0" reads as unsigned), so each is
// turned back into the floating-point -0.
void restore_negative_zeros(Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      if (value.get<int64_t>() == 0) value = -0.0;
      return;
    case Json::value_t::array:
    case Json::value_t::object:
      for (auto& member : value) restore_negative_zeros(member);
      return;
    default: return;
  }
}

}  // namespace

Result<Json> parse_json_text(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    return make_error("expected value at line 1 column 1");
  }
  if (const auto offset = find_excess_nesting(text)) {
    const auto position = position_of(text, *offset + 1);
    return make_error(
        fmt::format("recursion limit exceeded at line {} column {}", position.line, position.column));
  }
  try {
    Json value = Json::parse(text.begin(), text.end());
    if (text.find("-0") != std::string_view::npos) restore_negative_zeros(value);
    return value;
  } catch (const Json::exception& error) {
    return make_error(without_exception_prefix(error.what()));
  }
}

std::string to_compact_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string to_pretty_text(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string debug_form(const Json& value) {
  std::string out;
  append_debug_form(out, value);
  return out;
}

std::string debug_quote(std::string_view text) {
  std::string out;
  append_debug_string(out, text);
  return out;
}

}  // namespace trevanquil
