# The built-in data packs (resources/functions, i18n, templates): the program reads them
# from "resources" beside its executable until a downloaded pack replaces them, so they are
# copied into the build folder (for `make run`, the harness and the tests) and installed
# beside the program. The copy is made afresh, so a file removed from the source goes too.
file(GLOB_RECURSE RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(RESOURCES_STAMP ${CMAKE_BINARY_DIR}/resources.stamp)
add_custom_command(
  OUTPUT ${RESOURCES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/resources
  COMMAND ${CMAKE_COMMAND} -E touch ${RESOURCES_STAMP}
  DEPENDS ${RESOURCE_FILES}
  COMMENT "Copying the built-in data packs")
add_custom_target(resources ALL DEPENDS ${RESOURCES_STAMP})

include(GNUInstallDirs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_BINDIR}/resources)
