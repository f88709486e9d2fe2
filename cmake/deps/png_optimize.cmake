# The PNG optimiser: libdeflate compresses, zlib inflates the input's streams.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(ZLIB_PC REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::LIBDEFLATE PkgConfig::ZLIB_PC)
