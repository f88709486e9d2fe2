target_compile_definitions(test_background_removal PRIVATE
  TREVANQUIL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
