# The web interface: `ui_build` writes ui/dist (what the program embeds), and the interface's
# test suites run as CTest entries labelled "ui".

find_program(NPM_EXECUTABLE npm REQUIRED)

set(UI_DIR ${CMAKE_SOURCE_DIR}/ui)
set(UI_DIST_DIR ${UI_DIR}/dist)
set(UI_BUILD_STAMP ${CMAKE_BINARY_DIR}/ui_build.stamp)

file(GLOB_RECURSE UI_INPUTS CONFIGURE_DEPENDS ${UI_DIR}/src/* ${UI_DIR}/public/*)
list(APPEND UI_INPUTS
  ${UI_DIR}/index.html ${UI_DIR}/package.json ${UI_DIR}/package-lock.json
  ${UI_DIR}/vite.config.ts ${UI_DIR}/tsconfig.json)

add_custom_command(
  OUTPUT ${UI_BUILD_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env TREVANQUIL_RELEASE_BASE_DEFAULT=${TREVANQUIL_RELEASE_BASE_DEFAULT}
          bash ${CMAKE_SOURCE_DIR}/scripts/build-ui
  COMMAND ${CMAKE_COMMAND} -E touch ${UI_BUILD_STAMP}
  DEPENDS ${UI_INPUTS} ${CMAKE_SOURCE_DIR}/scripts/build-ui
  WORKING_DIRECTORY ${UI_DIR}
  COMMENT "Building the web interface"
  USES_TERMINAL)
add_custom_target(ui_build ALL DEPENDS ${UI_BUILD_STAMP})

# The interface suites do not depend on the sanitizers, so they run once per `make test`,
# in the optimised build.
if(TREVANQUIL_TESTS AND NOT TREVANQUIL_SANITIZE)
  add_test(NAME ui.lint COMMAND ${NPM_EXECUTABLE} run --silent lint WORKING_DIRECTORY ${UI_DIR})
  add_test(NAME ui.unit COMMAND ${NPM_EXECUTABLE} run --silent test:unit WORKING_DIRECTORY ${UI_DIR})
  add_test(NAME ui.browser COMMAND ${NPM_EXECUTABLE} run --silent test:browser WORKING_DIRECTORY ${UI_DIR})
  set_tests_properties(ui.lint ui.unit ui.browser PROPERTIES LABELS ui)
  # Two browsers at a time, and the Chromium suite counts as two processors for CTest.
  set_tests_properties(ui.browser PROPERTIES PROCESSORS 2 TIMEOUT 600)
endif()
