# Runs one JVM bridge driver under -Xcheck:jni. Fails on a non-zero exit, on any JNI check warning,
# or when the expected log text is missing.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -cp ${CLASSPATH} ${MAIN} ${LIB} ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${MAIN} exited with ${rc}")
endif()
if("${out}${err}" MATCHES "WARNING")
  message(FATAL_ERROR "${MAIN}: -Xcheck:jni reported a warning")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "${MAIN}: expected \"${EXPECT}\" in the output")
endif()
