# Unicode lower-casing of extensions and platform names (ICU's full case mapping).
pkg_check_modules(DEFINITIONS_ICU REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::DEFINITIONS_ICU)
