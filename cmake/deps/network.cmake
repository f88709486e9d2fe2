# HTTP downloads: libcurl (only http and https are enabled per request).
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::CURL)

# The release server of installers and data packs; TREVANQUIL_RELEASE_BASE overrides it at run time.
set(TREVANQUIL_RELEASE_BASE_DEFAULT "https://releases.trevanquil.app" CACHE STRING "Release server base address")
target_compile_definitions(trevanquil_core PRIVATE
  TREVANQUIL_RELEASE_BASE_DEFAULT="${TREVANQUIL_RELEASE_BASE_DEFAULT}")
