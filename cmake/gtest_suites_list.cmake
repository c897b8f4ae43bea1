# Run after a gtest executable is built (see brevik_gtest_suites): lists its tests and
# writes CTEST_FILE with one CTest test per suite.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${TEST_WORKING_DIR}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}")
endif()

# A parameter's printed value may hold list separators; only the names matter.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "[" "(" listing "${listing}")
string(REPLACE "]" ")" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^  (.+)$")
    set(name "${CMAKE_MATCH_1}")
    if(suite AND NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT name MATCHES "^DISABLED_")
      math(EXPR count_${suite_id} "${count_${suite_id}} + 1")
    endif()
  elseif(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" suite_id)
    if(DEFINED count_${suite_id})
      message(FATAL_ERROR "${TEST_EXECUTABLE}: suite ${suite} listed twice")
    endif()
    set(count_${suite_id} 0)
    list(APPEND suites "${suite}")
  endif()
endforeach()

string(REPLACE "," ";" slow_suites "${SLOW_SUITES}")
set(script "")
set(total 0)
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" suite_id)
  set(count ${count_${suite_id}})
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR total "${total} + ${count}")
  math(EXPR timeout "${count} * ${TIMEOUT_PER_TEST}")
  if(timeout LESS MIN_TIMEOUT)
    set(timeout ${MIN_TIMEOUT})
  endif()
  # COST orders a first run (no timings recorded yet): the slow and the larger suites
  # start first.
  set(cost ${count})
  if(suite IN_LIST slow_suites)
    math(EXPR cost "${count} + 1000")
    # A slow suite's one long test (whole battles under the sanitizers) is not bounded by
    # its test count; the machine's load can double it, and clang's build runs it longer.
    if(timeout LESS 1200)
      set(timeout 1200)
    endif()
  endif()
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${timeout} COST ${cost}"
    " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "# ${total} tests in the suites below\n${script}")
