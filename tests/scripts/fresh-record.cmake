# A script played on a fresh data directory stores nothing there:
#   cmake -DGAME=<binary> -DSCRIPT=<script> -DWORK=<folder> -P fresh-record.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    "${GAME}" --headless --script "${SCRIPT}" --data-dir "${WORK}/data"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the script failed (${rc}): ${err}")
endif()
set(record "${WORK}/data/Zevuz.json")
if(EXISTS "${record}")
  file(READ "${record}" stored)
  string(STRIP "${stored}" stored)
  if(NOT stored STREQUAL "{}" AND NOT stored STREQUAL "")
    message(FATAL_ERROR "the run stored a record: ${stored}")
  endif()
endif()
