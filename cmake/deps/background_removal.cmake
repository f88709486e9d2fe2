# The pixel loops of background removal (resize filters, tensor, alpha step) are written
# to be vectorised; GCC's -O2 cost model leaves loops that widen bytes to 32 bits scalar,
# so these files are built with the full cost model outside Debug builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(
    ${CMAKE_CURRENT_SOURCE_DIR}/src/image/background_removal/resize.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/image/background_removal/pipeline.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/image/decoded_image.cpp
    PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-fvect-cost-model=dynamic>")
endif()
