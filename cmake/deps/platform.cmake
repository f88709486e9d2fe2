# OS services (trash, default applications, the file manager over D-Bus) and the
# Unicode character properties used for digits and white space.
pkg_check_modules(PLATFORM_GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(PLATFORM_ICU REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::PLATFORM_GIO PkgConfig::PLATFORM_ICU)
