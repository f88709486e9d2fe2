# OS services (trash, default applications, the file manager over D-Bus), font folders,
# and the Unicode character properties used for digits and white space.
pkg_check_modules(PLATFORM_GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(PLATFORM_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PLATFORM_ICU REQUIRED IMPORTED_TARGET icu-uc)
# fontconfig: headers only, loaded when the font folders are first asked for.
target_link_libraries(trevanquil_core PUBLIC PkgConfig::PLATFORM_GIO PkgConfig::PLATFORM_ICU)
target_include_directories(trevanquil_core PUBLIC ${PLATFORM_FONTCONFIG_INCLUDE_DIRS})
