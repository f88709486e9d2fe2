# A small program that calls one desktop service in a fresh process, so GLib reads the
# environment a test prepared (it caches home, data folders and the bus on first use).
add_executable(platform_probe ${area_dir}/probe/platform_probe.cpp)
target_link_libraries(platform_probe PRIVATE trevanquil_core)
add_dependencies(test_platform platform_probe)
target_compile_definitions(test_platform PRIVATE PLATFORM_PROBE_PATH="$<TARGET_FILE:platform_probe>")
