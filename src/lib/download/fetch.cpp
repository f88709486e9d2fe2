#include "lib/download/fetch.h"

#include <fmt/format.h>

#include "lib/download/http_client.h"
#include "lib/download/http_status.h"

namespace trevanquil {
namespace {

struct Body {
  std::string bytes;
  size_t limit = 0;
  bool too_large = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const size_t length = size * count;
  if (body.bytes.size() + length > body.limit) {
    body.too_large = true;
    return 0;
  }
  body.bytes.append(data, length);
  return length;
}

}  // namespace

Result<std::string> fetch_bytes(const std::string& url, size_t max_bytes) {
  if (auto checked = check_url_text(url); !checked) return std::move(checked).error();
  char error_text[CURL_ERROR_SIZE];
  auto client = make_http_client(url, error_text);
  if (!client) return std::move(client).error();
  CurlHandle curl = std::move(*client);
  Body body;
  body.limit = max_bytes;
  curl_api().easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_body);
  curl_api().easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  // Error statuses end the transfer before their body is read.
  curl_api().easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);

  const CURLcode code = curl_api().easy_perform(curl.get());
  long status = 0;
  curl_api().easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (body.too_large) return make_error(fmt::format("The answer of {} is larger than {} bytes", url, max_bytes));
  if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status > 299))) {
    return make_error(fmt::format("Error fetching {}: {}", url, status_with_reason(status)));
  }
  if (code != CURLE_OK) return make_error(http_client_error(code, error_text));
  return std::move(body.bytes);
}

}  // namespace trevanquil
