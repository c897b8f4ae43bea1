# brevik_gtest_suites(<target> [TIMEOUT_PER_TEST <s>] [MIN_TIMEOUT <s>] [SLOW <suite>...])
# Registers a gtest executable with CTest as one test per suite (`ctest -R UserDataTest`),
# not one per test: each sanitizer process costs a large executable's start-up, and one
# test per process spent most of the suite's run on that. A suite's output names its
# failing tests. The suite list is read from the executable after each build.
# The timeout is the suite's test count times TIMEOUT_PER_TEST, at least MIN_TIMEOUT.
# SLOW suites (one test of many seconds) start first, so the run does not wait on them at
# its end; the others start in order of their test counts.
function(brevik_gtest_suites target)
  cmake_parse_arguments(arg "" "TIMEOUT_PER_TEST;MIN_TIMEOUT" "SLOW" ${ARGN})
  if(NOT arg_TIMEOUT_PER_TEST)
    set(arg_TIMEOUT_PER_TEST 30)
  endif()
  if(NOT arg_MIN_TIMEOUT)
    set(arg_MIN_TIMEOUT 120)
  endif()
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  string(REPLACE ";" "," slow "${arg_SLOW}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D CTEST_FILE=${ctest_file}
            -D TIMEOUT_PER_TEST=${arg_TIMEOUT_PER_TEST}
            -D MIN_TIMEOUT=${arg_MIN_TIMEOUT}
            -D SLOW_SUITES=${slow}
            -P ${BREVIK_ROOT}/cmake/gtest_suites_list.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # Until the executable is built, ctest shows one failing test that says so.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
