#pragma once
// libcurl, loaded on the first HTTP request: with its TLS, Kerberos, LDAP, SSH and IDN
// dependencies it is some twenty-five shared libraries that only the network commands
// need, and mapping them at start would cost every start of the program.

#include <curl/curl.h>

#include "lib/result.h"

namespace trevanquil {

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded functions, with the library's global set-up done; the first call loads it,
// later calls answer the same outcome. Fails with "HTTP requests need libcurl: <loader's
// text>". Thread-safe.
const Result<CurlLibrary>& curl_library();

// The functions of a library already loaded: only for code that holds a handle made
// after curl_library() succeeded.
inline const CurlLibrary& curl_api() { return *curl_library(); }

}  // namespace trevanquil
