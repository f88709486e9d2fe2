# The built-in packs: their translations cover the interface and the packs, every
# definition loads, and every worker runs once through the real back end (node's test
# runner driving the invoke harness, which reads the packs copied beside it). Like the
# journeys they run in the optimised build only.
if(TREVANQUIL_SANITIZE)
  return()
endif()
find_program(NODE_EXECUTABLE node REQUIRED)
file(GLOB PACK_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.mjs)
foreach(pack_test ${PACK_TESTS})
  get_filename_component(pack_name ${pack_test} NAME_WE)
  add_test(NAME packs.${pack_name} COMMAND ${NODE_EXECUTABLE} --test --test-reporter=spec ${pack_test})
  set_tests_properties(packs.${pack_name} PROPERTIES
    LABELS packs
    TIMEOUT 600
    ENVIRONMENT "TREVANQUIL_INVOKE=$<TARGET_FILE:trevanquil-invoke>")
endforeach()
