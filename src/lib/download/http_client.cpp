#include "lib/download/http_client.h"

#include <optional>

#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr long MAX_REDIRECTS = 10;

std::string ascii_lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::optional<std::string> env_either_case(const char* upper, const char* lower) {
  if (auto value = platform::env_var(upper); value && !value->empty()) return value;
  if (auto value = platform::env_var(lower); value && !value->empty()) return value;
  return std::nullopt;
}

// The proxy for the URL's scheme from the environment, upper case first; "" for none.
std::string proxy_for(const std::string& url) {
  const bool https = url.size() >= 8 && ascii_lower(url.substr(0, 8)) == "https://";
  auto proxy = https ? env_either_case("HTTPS_PROXY", "https_proxy") : env_either_case("HTTP_PROXY", "http_proxy");
  if (!proxy) proxy = env_either_case("ALL_PROXY", "all_proxy");
  return proxy.value_or("");
}

}  // namespace

Status check_url_text(const std::string& url) {
  if (url.find('\0') != std::string::npos) return make_error("invalid URL: it holds a NUL byte");
  return {};
}

Result<CurlHandle> make_http_client(const std::string& url, char* error_text) {
  const auto& library = curl_library();
  if (!library) return library.error();
  const CurlLibrary& api = *library;
  CurlHandle curl(api.easy_init());
  if (!curl) return make_error("Failed to start the HTTP client");
  error_text[0] = '\0';
  const std::string proxy = proxy_for(url);
  const auto no_proxy = env_either_case("NO_PROXY", "no_proxy");
  api.easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  api.easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  api.easy_setopt(curl.get(), CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  api.easy_setopt(curl.get(), CURLOPT_PROXY, proxy.c_str());  // "" also stops libcurl's own lookup
  if (no_proxy) api.easy_setopt(curl.get(), CURLOPT_NOPROXY, no_proxy->c_str());
  api.easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error_text);
  api.easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  return curl;
}

std::string http_client_error(CURLcode code, const char* error_text) {
  std::string text = curl_api().easy_strerror(code);
  if (error_text[0] != '\0') text += ": " + std::string(error_text);
  return text;
}

}  // namespace trevanquil
