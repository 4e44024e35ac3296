# Runs the driver (through RUNNER, if any) on CASES and compares what it
# writes with EXPECTED, byte for byte.
execute_process(COMMAND ${RUNNER} ${DRIVER} ${CASES} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cases_driver failed: ${result}")
endif()
file(READ ${OUT} got)
file(READ ${EXPECTED} want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "cases_driver wrote\n${got}\ninstead of\n${want}")
endif()
