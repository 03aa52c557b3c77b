# The benchmarks play the levels' roads from their playthrough scripts.
set(bench_scripts GAME_SCRIPT_DIR="${CMAKE_SOURCE_DIR}/tests/scripts")

if(GAME_BENCHMARKS AND TARGET desktop AND TARGET scripted)
  find_package(benchmark REQUIRED)
  add_executable(draw_bench ${CMAKE_SOURCE_DIR}/bench/draw_bench.cpp)
  target_link_libraries(draw_bench scripted desktop benchmark::benchmark)
  add_executable(frame_bench ${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp)
  target_link_libraries(frame_bench scripted desktop benchmark::benchmark)
  target_compile_definitions(draw_bench PRIVATE ${bench_scripts})
  add_executable(drag_bench ${CMAKE_SOURCE_DIR}/bench/drag_bench.cpp)
  target_link_libraries(drag_bench scripted desktop)
  target_compile_definitions(drag_bench PRIVATE ${bench_scripts})
  target_compile_definitions(frame_bench PRIVATE ${bench_scripts})
  if(GAME_FIXTURE_TARGETS)
    # packages that ask much of every frame
    target_compile_definitions(frame_bench PRIVATE GAME_FIXTURE_DIR="${GAME_FIXTURE_DIR}")
    add_dependencies(frame_bench ${GAME_FIXTURE_TARGETS})
  endif()
endif()

# launch to the first presented frame, as whole processes: the game beside a bare SDL2 program
if(GAME_BENCHMARKS AND TARGET gloamfen)
  add_executable(bare_launch ${CMAKE_SOURCE_DIR}/bench/bare_launch.cpp)
  target_link_libraries(bare_launch SDL2::SDL2)
  add_executable(launch_bench ${CMAKE_SOURCE_DIR}/bench/launch_bench.cpp)
  target_compile_definitions(launch_bench PRIVATE
    GAME_BINARY="$<TARGET_FILE:gloamfen>" BARE_BINARY="$<TARGET_FILE:bare_launch>")
  add_dependencies(launch_bench gloamfen bare_launch)
endif()

# reading the layouts at launch and at a level's first start; every level's road in one process
if(GAME_BENCHMARKS AND TARGET scripted)
  add_executable(layout_bench ${CMAKE_SOURCE_DIR}/bench/layout_bench.cpp)
  target_link_libraries(layout_bench scripted benchmark::benchmark)
  add_executable(road_bench ${CMAKE_SOURCE_DIR}/bench/road_bench.cpp)
  target_link_libraries(road_bench scripted)
  target_compile_definitions(road_bench PRIVATE ${bench_scripts})
  add_executable(playthroughs ${CMAKE_SOURCE_DIR}/bench/playthroughs.cpp)
  target_link_libraries(playthroughs scripted)
  target_compile_definitions(playthroughs PRIVATE ${bench_scripts})
  # not timed: that one process plays every level in turn, the way back between them included,
  # and writes what it played, which must be the whole-game script as it stands
  add_test(NAME bench.playthroughs
    COMMAND ${CMAKE_COMMAND} -DRUN=$<TARGET_FILE:playthroughs> -DOUT=${CMAKE_BINARY_DIR}/script-runs/whole-game.play
      -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/whole-game.play -P ${CMAKE_SOURCE_DIR}/bench/whole-game.cmake)
endif()
