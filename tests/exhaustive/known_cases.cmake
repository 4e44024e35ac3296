# Runs the driver (through RUNNER, if any) on each input of CASES, a
# domain and an index a line, and compares its lines, each after its
# domain, with EXPECTED byte for byte; then the printf judge's, below. The expected lines agree with the
# MPFR references: every index is a multiple of 4096, in the stride that
# exhaustive_reference checks.
file(STRINGS ${CASES} cases)
set(got "")
foreach(line IN LISTS cases)
  separate_arguments(input UNIX_COMMAND "${line}")
  list(GET input 0 domain)
  list(GET input 1 index)
  execute_process(COMMAND ${RUNNER} ${DRIVER} cases ${domain} ${index} 1
                  OUTPUT_VARIABLE out RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "exhaustive_driver failed on ${line}: ${result}")
  endif()
  string(APPEND got "${domain} ${out}")
endforeach()
file(READ ${EXPECTED} want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "exhaustive_driver wrote\n${got}\ninstead of\n${want}")
endif()

# Where the build has the printf judge (JUDGE), its texts of each input of
# JUDGE_CASES against JUDGE_EXPECTED: printf's in ftoc's words (infinities,
# NaNs of either sign, a negative zero, subnormals, ties), the texts the
# display must write. Elsewhere the driver must refuse to judge.
file(STRINGS ${JUDGE_CASES} cases)
set(got "")
foreach(line IN LISTS cases)
  separate_arguments(input UNIX_COMMAND "${line}")
  list(GET input 0 domain)
  list(GET input 1 index)
  execute_process(COMMAND ${RUNNER} ${DRIVER} judge ${domain} ${index} 1
                  OUTPUT_VARIABLE out ERROR_QUIET RESULT_VARIABLE result)
  if(JUDGE AND NOT result EQUAL 0)
    message(FATAL_ERROR "exhaustive_driver judge failed on ${line}: ${result}")
  elseif(NOT JUDGE AND NOT result EQUAL 2)
    message(FATAL_ERROR "exhaustive_driver judged ${line} in a build without the printf judge: ${result}")
  endif()
  string(APPEND got "${domain} ${out}")
endforeach()
file(READ ${JUDGE_EXPECTED} want)
if(JUDGE AND NOT got STREQUAL want)
  message(FATAL_ERROR "exhaustive_driver judge wrote\n${got}\ninstead of\n${want}")
endif()
