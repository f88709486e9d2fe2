#pragma once
// One URL into one local file, streamed: the body goes to the file chunk by chunk as it
// arrives, never held whole. Only http and https are fetched, redirects included (at most
// 10). Proxies come from HTTP_PROXY, HTTPS_PROXY, ALL_PROXY and NO_PROXY (either case).

#include <string>
#include <utility>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

struct DownloadRequest {
  std::string url;
  std::string output_path;
  std::vector<std::pair<std::string, std::string>> headers;  // extra request headers
  bool resume = false;  // continue an existing file with a range request
};

// Succeeds when the whole body is in the file, or when the server answers 416 (the file
// is taken as complete). Without resume an existing file is removed first. A resume the
// server answers with 200 starts the file over. Fails with "Error downloading file: 404
// Not Found. URL: <url>" for other statuses, "invalid HTTP header name", "failed to parse
// header value", "Failed to create parent directory: <os error>", or the HTTP client's or
// the OS's text. The output file exists from the moment it is opened, whatever follows.
Status download_file(const DownloadRequest& request);

}  // namespace trevanquil
