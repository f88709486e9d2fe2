# ONNX Runtime, unpacked by scripts/setup.d/onnxruntime.sh into the user's cache. The
# library is copied into the build folder, whose path goes into the programs' run path:
# no environment variable is needed, and programs run as another user (tests do) can
# still load it when the cache lies in a private home.
set(ONNXRUNTIME_VERSION 1.29.0)
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_trevanquil_cache "$ENV{XDG_CACHE_HOME}/trevanquil")
else()
  set(_trevanquil_cache "$ENV{HOME}/.cache/trevanquil")
endif()
set(TREVANQUIL_ONNXRUNTIME_DIR "${_trevanquil_cache}/onnxruntime-${ONNXRUNTIME_VERSION}"
    CACHE PATH "ONNX Runtime folder with lib/ and include/")
if(NOT EXISTS "${TREVANQUIL_ONNXRUNTIME_DIR}/include/onnxruntime_c_api.h")
  message(FATAL_ERROR "ONNX Runtime not found in ${TREVANQUIL_ONNXRUNTIME_DIR}: run scripts/setup")
endif()
file(COPY "${TREVANQUIL_ONNXRUNTIME_DIR}/lib/libonnxruntime.so.1" DESTINATION "${CMAKE_BINARY_DIR}/onnxruntime")
add_library(onnxruntime::onnxruntime SHARED IMPORTED)
set_target_properties(onnxruntime::onnxruntime PROPERTIES
  IMPORTED_LOCATION "${CMAKE_BINARY_DIR}/onnxruntime/libonnxruntime.so.1"
  IMPORTED_SONAME "libonnxruntime.so.1"
  INTERFACE_INCLUDE_DIRECTORIES "${TREVANQUIL_ONNXRUNTIME_DIR}/include")
target_link_libraries(trevanquil_core PUBLIC onnxruntime::onnxruntime)
