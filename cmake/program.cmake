# The program: src/main.cpp on the shell, with the interface's built files (ui/dist, which
# cmake/ui.cmake's ui_build writes) embedded as UI_ASSETS; its icon, desktop entry and
# installation.
embed_asset_folder(UI_ASSETS ${UI_DIST_DIR} ${UI_BUILD_STAMP} UI_ASSETS_SOURCE)

add_executable(trevanquil src/main.cpp ${UI_ASSETS_SOURCE})
target_link_libraries(trevanquil PRIVATE trevanquil_shell)

# The icon in the freedesktop theme sizes, drawn by tools/make_icons.cpp.
add_executable(trevanquil-make-icons tools/make_icons.cpp)
target_link_libraries(trevanquil-make-icons PRIVATE trevanquil_shell_base)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(
  OUTPUT ${ICON_DIR}/512x512/apps/net.trevanquil.app.png
  COMMAND trevanquil-make-icons ${ICON_DIR} net.trevanquil.app
  DEPENDS trevanquil-make-icons
  COMMENT "Drawing the application icon")
add_custom_target(trevanquil-icons ALL DEPENDS ${ICON_DIR}/512x512/apps/net.trevanquil.app.png)

include(GNUInstallDirs)
configure_file(cmake/net.trevanquil.app.desktop.in ${CMAKE_BINARY_DIR}/net.trevanquil.app.desktop @ONLY)
# ONNX Runtime is installed beside the program, where the installed program looks for it.
set_target_properties(trevanquil PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/trevanquil")
install(TARGETS trevanquil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/onnxruntime/libonnxruntime.so.1 DESTINATION ${CMAKE_INSTALL_LIBDIR}/trevanquil)
install(FILES ${CMAKE_BINARY_DIR}/net.trevanquil.app.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
