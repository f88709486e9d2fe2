# Image codecs and the SVG renderer for src/image.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::SPNG PkgConfig::LIBJPEG)
