# The desktop shell. GTK 3 and WebKitGTK 4.1 are used by src/main.cpp and src/shell/ only;
# the parts of the shell that need no display form a library of their own, which the
# unit tests, the fuzzers and the build tools use without a window.
pkg_check_modules(SHELL_BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)

set(SHELL_BASE_SOURCES
  src/shell/app_icon.cpp
  src/shell/app_origin.cpp
  src/shell/automation.cpp
  src/shell/bridge_message.cpp
  src/shell/bridge_script.cpp
  src/shell/builtin_config.cpp
  src/shell/content_types.cpp
  src/shell/event_hub.cpp
  src/shell/image_resources.cpp
  src/shell/main_thread.cpp
  src/shell/percent_decode.cpp
  src/shell/permissions.cpp
  src/shell/plugin.cpp
  src/shell/plugin_registry.cpp
  src/shell/setup_app.cpp
  src/shell/shutdown.cpp
  src/shell/start_lines.cpp
  src/shell/ui_assets.cpp
  src/shell/update_manifest.cpp
  src/shell/updater.cpp
  src/shell/plugins/updater_plugin.cpp)
add_library(trevanquil_shell_base STATIC ${SHELL_BASE_SOURCES})
target_link_libraries(trevanquil_shell_base PUBLIC trevanquil_core PkgConfig::SHELL_BROTLI)

if(TREVANQUIL_FUZZ)
  return()
endif()

# Turns a folder of interface files into an asset table (tools/embed_assets.cpp).
add_executable(trevanquil-embed-assets tools/embed_assets.cpp)
target_link_libraries(trevanquil-embed-assets PRIVATE trevanquil_core PkgConfig::SHELL_BROTLI)

# embed_asset_folder(<table name> <folder> <files or stamp the folder's contents depend on>
# <out var>): the generated source file that defines `const AssetTable <table name>`.
function(embed_asset_folder table_name folder depends out_var)
  set(generated_dir ${CMAKE_BINARY_DIR}/generated)
  set(source ${generated_dir}/${table_name}.cpp)
  set(blob ${generated_dir}/${table_name}.bin)
  add_custom_command(
    OUTPUT ${source} ${blob}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated_dir}
    COMMAND trevanquil-embed-assets ${folder} ${source} ${blob} ${table_name}
    DEPENDS trevanquil-embed-assets ${depends}
    COMMENT "Embedding ${folder} as ${table_name}")
  # The .incbin inside the source pulls in the blob: rebuild when it changes.
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${blob})
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()

pkg_check_modules(SHELL_GTK REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS src/shell/*.cpp src/shell/plugins/*.cpp)
list(TRANSFORM SHELL_BASE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE SHELL_BASE_PATHS)
list(REMOVE_ITEM SHELL_SOURCES ${SHELL_BASE_PATHS})
add_library(trevanquil_shell STATIC ${SHELL_SOURCES})
target_link_libraries(trevanquil_shell PUBLIC trevanquil_shell_base PkgConfig::SHELL_GTK)
