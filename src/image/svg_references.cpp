#include "image/svg_references.h"

#include <charconv>
#include <vector>

#include "lib/utf8.h"


namespace trevanquil {
namespace {

struct Edit {
  size_t begin;
  size_t end;
  std::string text;
};

struct Attribute {
  std::string_view name;
  size_t begin;        // first byte of the name
  size_t value_begin;  // first byte inside the quotes
  size_t value_end;    // the closing quote
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view local_name(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The attribute value with its character references replaced; nullopt when it holds a
// reference to an entity the document defines itself (its meaning is not known here).
std::optional<std::string> decode_value(std::string_view raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '&') {
      out += raw[i++];
      continue;
    }
    const size_t semicolon = raw.find(';', i);
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      uint32_t code = 0;
      const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      if (digits.empty() || read.ec != std::errc() || read.ptr != digits.data() + digits.size() || code > 0x10FFFF) {
        return std::nullopt;
      }
      append_utf8(out, static_cast<char32_t>(code));
    } else {
      return std::nullopt;
    }
    i = semicolon + 1;
  }
  return out;
}

// An address has a scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
bool has_scheme(std::string_view value) {
  if (value.empty() || !is_ascii_alpha(value[0])) return false;
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == ':') return true;
    if (!is_ascii_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// Reads the attributes of the start tag whose name ends at `i`; nullopt when the tag is
// not well formed as far as the scanner can tell. `end` becomes the position after ">".
std::optional<std::vector<Attribute>> read_attributes(std::string_view svg, size_t i, size_t& end) {
  std::vector<Attribute> attributes;
  while (true) {
    while (i < svg.size() && is_space(svg[i])) ++i;
    if (i >= svg.size()) return std::nullopt;
    if (svg[i] == '>') {
      end = i + 1;
      return attributes;
    }
    if (svg[i] == '/') {
      if (i + 1 < svg.size() && svg[i + 1] == '>') {
        end = i + 2;
        return attributes;
      }
      return std::nullopt;
    }
    const size_t name_begin = i;
    while (i < svg.size() && !is_space(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
    const std::string_view name = svg.substr(name_begin, i - name_begin);
    while (i < svg.size() && is_space(svg[i])) ++i;
    if (name.empty() || i >= svg.size() || svg[i] != '=') return std::nullopt;
    ++i;
    while (i < svg.size() && is_space(svg[i])) ++i;
    if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
    const char quote = svg[i];
    const size_t value_end = svg.find(quote, i + 1);
    if (value_end == std::string_view::npos) return std::nullopt;
    attributes.push_back({name, name_begin, i + 1, value_end});
    i = value_end + 1;
  }
}

// Where the declaration starting at `i` ("<!DOCTYPE ..." with its internal subset) ends.
size_t declaration_end(std::string_view svg, size_t i) {
  int depth = 0;
  for (i += 2; i < svg.size(); ++i) {
    const char c = svg[i];
    if (c == '"' || c == '\'') {
      i = svg.find(c, i + 1);
      if (i == std::string_view::npos) return svg.size();
    } else if (svg.compare(i, 4, "<!--") == 0) {
      i = svg.find("-->", i + 4);
      if (i == std::string_view::npos) return svg.size();
      i += 2;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      return i + 1;
    }
  }
  return svg.size();
}

void settle_tag(std::string_view svg, const std::vector<Attribute>& attributes, std::string_view current_folder,
                std::vector<Edit>& edits) {
  const auto value_of = [&](const Attribute& attribute) {
    return svg.substr(attribute.value_begin, attribute.value_end - attribute.value_begin);
  };
  const Attribute* language = nullptr;
  const Attribute* extensions = nullptr;
  for (const auto& attribute : attributes) {
    if (attribute.name == "systemLanguage") language = &attribute;
    if (attribute.name == "requiredExtensions") extensions = &attribute;
  }
  bool language_fails = false;
  if (language) {
    const auto value = decode_value(value_of(*language));
    language_fails = !value || !system_language_passes(*value);
  }
  for (const auto& attribute : attributes) {
    if (&attribute == language) {
      edits.push_back({attribute.begin, attribute.value_end + 1, language_fails ? "requiredExtensions=\"never\"" : ""});
      continue;
    }
    if (&attribute == extensions && language_fails) {
      // The element fails already, or will by the attribute that takes this one's name.
      edits.push_back({attribute.begin, attribute.value_end + 1, ""});
      continue;
    }
    if (local_name(attribute.name) != "href") continue;
    const std::string_view raw = value_of(attribute);
    const size_t hash = raw.find('#');
    const auto path = decode_value(raw.substr(0, hash == std::string_view::npos ? raw.size() : hash));
    if (!path) continue;
    const std::string_view trimmed = trim(*path);
    if (trimmed.empty() || has_scheme(trimmed) || (trimmed.front() != '/' && current_folder.empty())) continue;
    std::string absolute = trimmed.front() == '/' ? std::string(trimmed) : std::string(current_folder);
    if (trimmed.front() != '/') {
      if (absolute.empty() || absolute.back() != '/') absolute += '/';
      absolute += trimmed;
    }
    std::string url = file_url_of(absolute);
    if (hash != std::string_view::npos) url += raw.substr(hash);
    edits.push_back({attribute.value_begin, attribute.value_end, std::move(url)});
  }
}

}  // namespace

bool system_language_passes(std::string_view value) {
  size_t start = 0;
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view item = trim(value.substr(start, comma - start));
    if (item == "en" || item.starts_with("en-")) return true;
    start = comma + 1;
  }
  return false;
}

std::string file_url_of(std::string_view absolute_path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : absolute_path) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_ascii_alpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += c;
    } else {
      url += '%';
      url += HEX[byte >> 4];
      url += HEX[byte & 15];
    }
  }
  return url;
}

std::optional<std::string> settle_svg_references(std::string_view svg, std::string_view current_folder) {
  std::vector<Edit> edits;
  size_t i = 0;
  while ((i = svg.find('<', i)) != std::string_view::npos) {
    const auto skip_past = [&](std::string_view closing, size_t from) {
      const size_t found = svg.find(closing, from);
      return found == std::string_view::npos ? svg.size() : found + closing.size();
    };
    if (svg.compare(i, 4, "<!--") == 0) {
      i = skip_past("-->", i + 4);
    } else if (svg.compare(i, 9, "<![CDATA[") == 0) {
      i = skip_past("]]>", i + 9);
    } else if (svg.compare(i, 2, "<?") == 0) {
      i = skip_past("?>", i + 2);
    } else if (svg.compare(i, 2, "<!") == 0) {
      i = declaration_end(svg, i);
    } else if (svg.compare(i, 2, "</") == 0) {
      i = skip_past(">", i + 2);
    } else {
      size_t name_end = i + 1;
      while (name_end < svg.size() && !is_space(svg[name_end]) && svg[name_end] != '>' && svg[name_end] != '/') {
        ++name_end;
      }
      size_t end = i + 1;
      if (auto attributes = read_attributes(svg, name_end, end)) {
        settle_tag(svg, *attributes, current_folder, edits);
        i = end;
      } else {
        i += 1;
      }
    }
  }
  if (edits.empty()) return std::nullopt;
  std::string out;
  out.reserve(svg.size() + edits.size() * 32);
  size_t copied = 0;
  for (const auto& edit : edits) {
    out.append(svg.substr(copied, edit.begin - copied));
    out += edit.text;
    copied = edit.end;
  }
  out.append(svg.substr(copied));
  return out;
}

}  // namespace trevanquil
