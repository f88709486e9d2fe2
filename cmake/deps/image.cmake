# Image codecs and the SVG renderer for src/image. qoi.h and stb_image.h are header-only
# (found on the include path); one source file each holds their implementation.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBWEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(OPENEXR REQUIRED IMPORTED_TARGET OpenEXR)
find_library(GIF_LIBRARY NAMES gif REQUIRED)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_path(QOI_INCLUDE_DIR qoi.h REQUIRED)
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
target_include_directories(trevanquil_core PRIVATE ${GIF_INCLUDE_DIR} ${QOI_INCLUDE_DIR} ${STB_INCLUDE_DIR})
target_link_libraries(trevanquil_core PUBLIC
  PkgConfig::SPNG PkgConfig::LIBJPEG PkgConfig::LIBWEBP PkgConfig::LIBTIFF PkgConfig::OPENEXR ${GIF_LIBRARY})

# librsvg and cairo: headers only; the library is loaded on the first SVG rendering
# (src/image/rsvg_library.h), so programs do not map it and its dependencies at start.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo gio-2.0)
target_include_directories(trevanquil_core PUBLIC ${RSVG_INCLUDE_DIRS})
