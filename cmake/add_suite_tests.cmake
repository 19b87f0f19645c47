# Read by CTest when it starts (a test include file): lists the test program's suites and adds one
# test per suite, which runs that suite's tests in a process of their own. Set by the include file
# that zarvoleth_add_suite_tests writes: program, prefix, serial_suites, timeout_per_test and
# serial_timeout.
#
# A sanitized test program takes about a CPU-second to start and to check for leaks at exit; one
# process per suite instead of one per test saves most of that, while each suite still passes alone.
if(NOT EXISTS "${program}")
  # Not built yet: a test that says so, rather than no test at all.
  add_test("${prefix}NOT_BUILT" "${program}")
  return()
endif()
execute_process(COMMAND "${program}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result
  ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${program} failed (${result}):\n${listing}\n${errors}")
endif()
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  set(name "${prefix}${suite}")
  add_test("${name}" "${program}" "--gtest_filter=${suite}.*")
  # The time a suite may take grows with its tests: each keeps the allowance it had alone.
  math(EXPR timeout "${timeout_per_test} * ${count_${suite}}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${timeout})
  list(FIND serial_suites "${suite}" serial)
  if(serial GREATER -1)
    # A suite run alone drives the real program at a person's pace on a software-drawn window: on a
    # small machine that takes several minutes, and each of its steps has a limit of its own.
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
    if(serial_timeout)
      set_tests_properties("${name}" PROPERTIES TIMEOUT ${serial_timeout})
    endif()
  endif()
endforeach()
