# Runs the driver (through RUNNER, if any) on each input of CASES, a
# domain and an index a line, and compares its lines, each after its
# domain, with EXPECTED byte for byte. The expected lines agree with the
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
