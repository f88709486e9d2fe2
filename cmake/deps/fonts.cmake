# System font list: fontconfig only tells where the font folders are.
pkg_check_modules(FONTS_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::FONTS_FONTCONFIG)
