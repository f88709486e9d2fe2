#include "lib/desktop_open.h"

#include "lib/utf8.h"
#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::desktop_open";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string url_scheme(const std::string& url) {
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  if (url.empty() || !is_ascii_letter(url[0])) return "";
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return "";
}

Status open_url(const std::string& url) {
  // The desktop would read the address only up to a NUL byte: another address than the checked one.
  if (url.find('\0') != std::string::npos) return make_error("invalid URL: it holds a NUL byte");
  const std::string scheme = url_scheme(url);
  if (scheme != "http" && scheme != "https" && scheme != "mailto") {
    return make_error("Only http, https and mailto addresses can be opened: " + to_valid_utf8(url));
  }
  return platform::open_uri_with_default_app(url);
}

void locate_in_explorer(const std::string& path) {
  log_debug(LOG_TARGET, "locate in file manager: {}", to_valid_utf8(path));
  if (auto shown = platform::reveal_in_file_manager(path); !shown) {
    log_debug(LOG_TARGET, "locate in file manager failed: {}", shown.message());
  }
}

}  // namespace trevanquil
