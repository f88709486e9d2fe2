# The tracer's tests draw the SVG they get back with librsvg itself, linked as usual.
target_link_libraries(test_image_trace PRIVATE PkgConfig::RSVG)
