# ONNX Runtime, unpacked by scripts/setup.d/onnxruntime.sh into the user's cache. Only its
# headers are used when building: the library is loaded on first use (background removal
# alone needs it), so no program maps it at start. It is copied into the build folder,
# whose path goes into every program's run path, where that load finds it: no environment
# variable is needed, and programs run as another user (tests do) can still load it when
# the cache lies in a private home.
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
list(APPEND CMAKE_BUILD_RPATH "${CMAKE_BINARY_DIR}/onnxruntime")
add_library(onnxruntime_headers INTERFACE)
target_include_directories(onnxruntime_headers INTERFACE "${TREVANQUIL_ONNXRUNTIME_DIR}/include")
target_link_libraries(trevanquil_core PUBLIC onnxruntime_headers ${CMAKE_DL_LIBS})
