#include "lib/download/curl_library.h"

#include "platform/library_function.h"

namespace trevanquil {
namespace {

constexpr const char* CURL_LIBRARY = "libcurl.so.4";

template <class Function>
Status load(Function& into, const char* symbol) {
  auto loaded = platform::load_library_function(CURL_LIBRARY, symbol, into);
  if (!loaded) return make_error("HTTP requests need libcurl: " + loaded.message());
  return {};
}

Result<CurlLibrary> load_library() {
  CurlLibrary library{};
  decltype(&curl_global_init) global_init = nullptr;
  const Status loaded[] = {
      load(global_init, "curl_global_init"),
      load(library.easy_init, "curl_easy_init"),
      load(library.easy_setopt, "curl_easy_setopt"),
      load(library.easy_perform, "curl_easy_perform"),
      load(library.easy_getinfo, "curl_easy_getinfo"),
      load(library.easy_cleanup, "curl_easy_cleanup"),
      load(library.easy_strerror, "curl_easy_strerror"),
      load(library.slist_append, "curl_slist_append"),
      load(library.slist_free_all, "curl_slist_free_all"),
  };
  for (const auto& status : loaded) {
    if (!status) return status.error();
  }
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return make_error("HTTP requests need libcurl: its set-up failed");
  return library;
}

}  // namespace

const Result<CurlLibrary>& curl_library() {
  static const Result<CurlLibrary> library = load_library();
  return library;
}

}  // namespace trevanquil
