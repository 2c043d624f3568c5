# Builds TARGET in BUILD_DIR and passes only when the build fails with output matching
# EXPECTED: a refusal for another reason (a typo, a missing header) fails the test.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, but the bus must refuse it")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${TARGET} failed without the expected diagnostic (${EXPECTED}):\n${output}")
endif()
message(STATUS "${TARGET} refused as expected")
