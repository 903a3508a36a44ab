# lu_add_qtest(name sources... [LIBS libs...]) builds a Qt Test program and registers it with ctest.
# Every test runs headless with a fixed language; lu_test_support gives it a temporary program folder.
function(lu_add_qtest name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE lu_test_support Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=;LU_BIN_DIR=${LU_BIN_DIR};LU_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 300)
  # Tests read the program folder that the build lays out.
  add_dependencies(${name} lu_program_folder)
endfunction()
