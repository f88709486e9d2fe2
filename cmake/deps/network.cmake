# HTTP downloads: libcurl (only http and https are enabled per request). Headers only: the
# library is loaded on the first request (src/lib/download/curl_library.h), so programs do
# not map it and its many dependencies at start.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_include_directories(trevanquil_core PUBLIC ${CURL_INCLUDE_DIRS})

# The release server of installers and data packs; TREVANQUIL_RELEASE_BASE overrides it at run time.
set(TREVANQUIL_RELEASE_BASE_DEFAULT "https://releases.trevanquil.app" CACHE STRING "Release server base address")
target_compile_definitions(trevanquil_core PRIVATE
  TREVANQUIL_RELEASE_BASE_DEFAULT="${TREVANQUIL_RELEASE_BASE_DEFAULT}")
