# Path, file and tree commands: PCRE2 for the clearing patterns, ICU for lower-casing.
pkg_check_modules(FILE_COMMANDS_PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(FILE_COMMANDS_ICU REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::FILE_COMMANDS_PCRE2 PkgConfig::FILE_COMMANDS_ICU)
