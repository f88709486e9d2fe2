# The reference decoder of the optimiser's tests is libpng, with checksum checks on.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(test_png_optimize PRIVATE PkgConfig::LIBPNG)
