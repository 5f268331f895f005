# Run after a test program is built: lists its cases and writes one CTest test per suite, named
# "program:Suite", which runs every case of the suite in one start of the program. Called with
# TEST_EXECUTABLE, TEST_LIST_FILE and TEST_TIMEOUT.
execute_process(
  COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${result}\n${listing}")
endif()

# Suites of two programs may share a name: each test is named after its program too.
get_filename_component(program "${TEST_EXECUTABLE}" NAME)
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${program}:${suite}")
    string(APPEND script "add_test([==[${test}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT})\n")
  endif()
endforeach()
file(WRITE "${TEST_LIST_FILE}" "${script}")
