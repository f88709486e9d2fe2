#pragma once
// One configured HTTP client handle: only http and https (redirects included, at most
// 10), proxies from HTTP_PROXY, HTTPS_PROXY, ALL_PROXY and NO_PROXY (either case), no
// signals. Shared by the file download and the in-memory fetch.

#include <memory>
#include <string>

#include "lib/download/curl_library.h"
#include "lib/result.h"

namespace trevanquil {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_api().easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// Refuses an address the client would read only in part: one holding a NUL byte fails
// with "invalid URL: it holds a NUL byte". Checked before anything is opened or sent.
Status check_url_text(const std::string& url);

// A handle for `url` with the settings above. Fails with the error of curl_library() or
// "Failed to start the HTTP client". `error_text` (CURL_ERROR_SIZE bytes) receives the
// client's detail of a later failed transfer.
Result<CurlHandle> make_http_client(const std::string& url, char* error_text);

// The client's text for a failed transfer, with its detail when there is one.
std::string http_client_error(CURLcode code, const char* error_text);

}  // namespace trevanquil
