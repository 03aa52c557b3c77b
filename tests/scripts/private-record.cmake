# A scripted run without --data-dir leaves the player's record alone and cleans up after itself:
#   cmake -DGAME=<binary> -DSCRIPT=<a script that stores something> -DWORK=<folder> -P private-record.cmake
file(REMOVE_RECURSE "${WORK}")
set(record "${WORK}/home/gloamfen/Zevuz.json")
set(seed "{\"selectCnt\": 2, \"timeCount1\": 5}")
file(WRITE "${record}" "${seed}")
file(MAKE_DIRECTORY "${WORK}/tmp")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    "XDG_DATA_HOME=${WORK}/home" "HOME=${WORK}" "TMPDIR=${WORK}/tmp"
    "${GAME}" --headless --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the script failed (${rc}): ${err}")
endif()
file(READ "${record}" after)
if(NOT after STREQUAL seed)
  message(FATAL_ERROR "the player's record was changed: ${after}")
endif()
file(GLOB home_files "${WORK}/home/gloamfen/*")
list(LENGTH home_files n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "files appeared beside the player's record: ${home_files}")
endif()
file(GLOB left "${WORK}/tmp/*")
if(left)
  message(FATAL_ERROR "the run's own record was left behind: ${left}")
endif()
