#include "shell/app_origin.h"

#include <strings.h>

namespace trevanquil {

std::string app_page_uri(std::string_view page) { return std::string(APP_ORIGIN) + "/" + std::string(page); }

std::string start_page_uri(std::string_view start_page) {
  return app_page_uri(start_page == "index.html" ? std::string_view() : start_page);
}

bool is_app_origin(std::string_view uri) {
  const size_t scheme_end = APP_SCHEME.size();
  if (uri.size() < APP_ORIGIN.size() || ::strncasecmp(uri.data(), APP_SCHEME.data(), scheme_end) != 0 ||
      uri.substr(scheme_end, APP_ORIGIN.size() - scheme_end) != APP_ORIGIN.substr(scheme_end)) {
    return false;
  }
  if (uri.size() == APP_ORIGIN.size()) return true;
  const char next = uri[APP_ORIGIN.size()];
  return next == '/' || next == '?' || next == '#';
}

bool is_allowed_navigation(std::string_view uri) {
  if (is_app_origin(uri)) return true;
  if (uri == "about:blank" || uri == "about:srcdoc") return true;
  constexpr std::string_view BLOB = "blob:";
  return uri.substr(0, BLOB.size()) == BLOB && is_app_origin(uri.substr(BLOB.size()));
}

}  // namespace trevanquil
