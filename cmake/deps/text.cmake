# Text commands: PCRE2 for regular expressions, ICU for Unicode properties.
pkg_check_modules(TEXT_PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(TEXT_ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::TEXT_PCRE2 PkgConfig::TEXT_ICU)
