# Render-back checks draw the traced SVG with librsvg.
pkg_check_modules(TRACE_TEST_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
target_link_libraries(test_image_trace PRIVATE PkgConfig::TRACE_TEST_RSVG)
