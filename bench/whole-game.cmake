# Every road in one run writes the whole-game script the tests play, line for line:
#   cmake -DRUN=<playthroughs> -DOUT=<file> -DSCRIPT=<tests/scripts/whole-game.play> -P whole-game.cmake
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${RUN}" --script-out "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run of every road failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${SCRIPT}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} is not the run of today's roads: write it again with\n"
    "  build/playthroughs --script-out tests/scripts/whole-game.play")
endif()
