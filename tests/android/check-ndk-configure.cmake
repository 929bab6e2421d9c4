# Configures the NDK build with no NDK in sight: it must stop at once with one message naming ANDROID_NDK.
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=ANDROID_NDK --unset=ANDROID_NDK_HOME --unset=ANDROID_NDK_ROOT --unset=CMAKE_TOOLCHAIN_FILE
          ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${BINARY})
if(result EQUAL 0)
  message(FATAL_ERROR "the NDK build configured without an NDK:\n${output}")
endif()
string(REGEX MATCHALL "CMake Error" reported "${errors}")
list(LENGTH reported count)
if(NOT count EQUAL 1 OR NOT errors MATCHES "No Android NDK found: set ANDROID_NDK")
  message(FATAL_ERROR "expected one error naming ANDROID_NDK, got:\n${errors}")
endif()
