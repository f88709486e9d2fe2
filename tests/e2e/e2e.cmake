# End-to-end journeys in the real window: each *.test.mjs runs under its own virtual
# display (xvfb-run) with node's test runner, through WebKitWebDriver. Only the release
# build runs them: the sanitizers add nothing to a program driven from outside.
if(TREVANQUIL_SANITIZE)
  return()
endif()
find_program(NODE_EXECUTABLE node REQUIRED)
find_program(XVFB_RUN_EXECUTABLE xvfb-run REQUIRED)
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.mjs)
# Each file starts looking for a free display at a number of its own, so files started at
# the same moment do not race for the same one.
set(display_number 140)
foreach(e2e_test ${E2E_TESTS})
  get_filename_component(e2e_name ${e2e_test} NAME_WE)
  add_test(NAME e2e.${e2e_name}
    COMMAND ${XVFB_RUN_EXECUTABLE} -a -n ${display_number} -s "-screen 0 1280x1024x24 -nolisten tcp"
            ${NODE_EXECUTABLE} --test --test-reporter=spec ${e2e_test})
  set_tests_properties(e2e.${e2e_name} PROPERTIES
    LABELS e2e
    TIMEOUT 600
    ENVIRONMENT "TREVANQUIL_EXE=$<TARGET_FILE:trevanquil>")
  math(EXPR display_number "${display_number} + 7")
endforeach()
