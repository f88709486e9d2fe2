# EXIF: exiv2 decodes the TIFF structure our container reader finds.
pkg_check_modules(EXIF_EXIV2 REQUIRED IMPORTED_TARGET exiv2)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::EXIF_EXIV2)
