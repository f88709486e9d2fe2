# The shell's tests: the parts without a display, plus the program itself for the start
# without a display. The asset tests use a table embedded from fixture_ui/ exactly as the
# program's own is from ui/dist; the updater tests serve releases from the download
# tests' server on 127.0.0.1.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB_RECURSE SHELL_FIXTURE_FILES CONFIGURE_DEPENDS ${area_dir}/fixture_ui/*)
embed_asset_folder(TEST_UI_ASSETS ${area_dir}/fixture_ui "${SHELL_FIXTURE_FILES}" TEST_UI_ASSETS_SOURCE)
target_sources(test_shell PRIVATE ${TEST_UI_ASSETS_SOURCE} ${CMAKE_CURRENT_SOURCE_DIR}/http/local_server.cpp)
target_link_libraries(test_shell PRIVATE trevanquil_shell PkgConfig::HTTPLIB)
add_dependencies(test_shell trevanquil)
target_compile_definitions(test_shell PRIVATE
  TREVANQUIL_EXE_PATH="$<TARGET_FILE:trevanquil>"
  SHELL_FIXTURE_DIR="${area_dir}/fixture_ui")
