# The suite's temporary root (see TestFiles.h): emptied before the first test, and after the last
# the check that no test left anything in it.
#   cmake -DMODE=prepare|check -DTMP_DIR=<dir> -P SuiteTemp.cmake
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE "${TMP_DIR}")
  file(MAKE_DIRECTORY "${TMP_DIR}")
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${TMP_DIR}" "${TMP_DIR}/*")
  if(left)
    list(SORT left)
    list(LENGTH left n)
    list(SUBLIST left 0 20 shown)
    message(FATAL_ERROR "the test suite left ${n} entries in ${TMP_DIR}: ${shown}")
  endif()
  message(STATUS "the suite's temporary root ${TMP_DIR} is empty")
else()
  message(FATAL_ERROR "MODE must be prepare or check")
endif()
