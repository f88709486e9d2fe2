#pragma once
// Small documents (manifests, indexes) fetched into memory over http or https, with the
// same client settings as file downloads.

#include <cstddef>
#include <string>

#include "lib/result.h"

namespace trevanquil {

// The body of a 2xx answer. Fails with "Error fetching <url>: 404 Not Found", "The answer
// of <url> is larger than <limit> bytes", or the HTTP client's text.
Result<std::string> fetch_bytes(const std::string& url, size_t max_bytes);

}  // namespace trevanquil
