# One test binary per folder of the tree; each folder's tests are globbed.
function(game_test name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(srcs)
    add_executable(${name}_tests ${srcs})
    target_link_libraries(${name}_tests ${ARGN} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

game_test(runtime runtime)
game_test(platform platform)
game_test(nature nature)
game_test(shell scripted)
game_test(desktop desktop)
if(TARGET desktop_tests)
  # pictures the tests draw stay in the build
  target_compile_definitions(desktop_tests PRIVATE GAME_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  target_link_libraries(desktop_tests SDL2_image::SDL2_image)  # reads the shots back
endif()
game_test(net net)
game_test(store store nlohmann_json::nlohmann_json)

# Scripted play: the game binary plays each script headless, with no display, in a folder
# of the build (where its shots land). A *.fail.play names the message it must stop with.
if(TARGET gloamfen)
  set(expect ${CMAKE_SOURCE_DIR}/tests/scripts/expect.cmake)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.play)
  set(whole_game ${CMAKE_SOURCE_DIR}/tests/scripts/whole-game.play)
  list(REMOVE_ITEM scripts ${whole_game})  # played by its record check below
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    set(dir ${CMAKE_BINARY_DIR}/script-runs/${name})
    add_test(NAME script.${name}
      COMMAND ${CMAKE_COMMAND}
        "-DCOMMAND=${CMAKE_COMMAND};-E;env;--unset=DISPLAY;--unset=WAYLAND_DISPLAY;$<TARGET_FILE:gloamfen>;--headless;--script;${script};--data-dir;${dir}/data"
        -DCLEAN=${dir} -DWORKDIR=${dir} -DSCRIPT=${script} -P ${expect})
  endforeach()

  # without --data-dir a scripted run keeps its record in a folder of its own, then removes it
  add_test(NAME script-record.private
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:gloamfen>
      -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/level1-playthrough.play
      -DWORK=${CMAKE_BINARY_DIR}/script-runs/private-record -P ${CMAKE_SOURCE_DIR}/tests/scripts/private-record.cmake)

  # level 9 stores nothing: no incFunc, and its completion leads to the final screen
  add_test(NAME script-record.level9-fresh
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:gloamfen>
      -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/level9-playthrough.play
      -DWORK=${CMAKE_BINARY_DIR}/script-runs/level9-fresh -P ${CMAKE_SOURCE_DIR}/tests/scripts/fresh-record.cmake)

  # every level in one run, and what a second run finds stored
  add_test(NAME script-record.whole-game
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:gloamfen> -DSCRIPT=${whole_game}
      -DWORK=${CMAKE_BINARY_DIR}/script-runs/whole-game -P ${CMAKE_SOURCE_DIR}/tests/scripts/whole-game.cmake)

  # the runner itself: a failure with another message, or a failing script that names none, fails
  foreach(case wrong-message unnamed)
    set(script ${CMAKE_SOURCE_DIR}/tests/scripts/runner/${case}.fail.play)
    add_test(NAME script-runner.${case}
      COMMAND ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:gloamfen>;--headless;--script;${script}"
        -DWORKDIR=${CMAKE_BINARY_DIR}/script-runs/runner -DSCRIPT=${script} -P ${expect})
  endforeach()
  set_tests_properties(script-runner.wrong-message PROPERTIES
    PASS_REGULAR_EXPRESSION "expected 'a message the game never prints' on stderr")
  set_tests_properties(script-runner.unnamed PROPERTIES
    PASS_REGULAR_EXPRESSION "expect-fail:[ \n]+<message>")  # cmake wraps long messages

  # the command line: usage on request, a named fault otherwise
  add_test(NAME cli.help COMMAND ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:gloamfen>;--help"
    -DEXIT=0 "-DSTDOUT=usage: gloamfen" -P ${expect})
  add_test(NAME cli.unknown-option COMMAND ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:gloamfen>;--frobnicate"
    -DEXIT=2 "-DSTDERR=unknown option '--frobnicate'" -P ${expect})
endif()
game_test(lua luasandbox)

# remote levels: the sample packages served from a loopback server
game_test(remote scripted)
if(TARGET remote_tests)
  target_compile_definitions(remote_tests PRIVATE GAME_LEVELSERVER_DIR="${CMAKE_BINARY_DIR}/levelserver")
  add_dependencies(remote_tests level10_package level11_package level12_package level13_package)
  target_link_libraries(remote_tests PkgConfig::NET_SODIUM)
  include(${CMAKE_SOURCE_DIR}/tests/remote/fixtures/fixtures.cmake)
  target_compile_definitions(remote_tests PRIVATE GAME_FIXTURE_DIR="${GAME_FIXTURE_DIR}")
  add_dependencies(remote_tests ${GAME_FIXTURE_TARGETS})
endif()
# the monkey: random play on every screen worth playing, remote levels served on loopback
game_test(monkey scripted)
if(TARGET monkey_tests)
  target_compile_definitions(monkey_tests PRIVATE GAME_LEVELSERVER_DIR="${CMAKE_BINARY_DIR}/levelserver")
  add_dependencies(monkey_tests level10_package level11_package level12_package level13_package)
endif()
game_test(minigames scripted desktop)
# every level of levels/levels.cmake with a folder of tests tests/levelN (shots of its views
# are drawn by the desktop renderer)
foreach(n ${GAME_LEVELS})
  game_test(level${n} scripted desktop)
endforeach()
# the frame-view template's parameters on a stand-in level
game_test(template scripted)
# every level of the list, checked in one test
game_test(levels scripted)
game_test(layout scripted)
if(TARGET layout_tests)
  add_dependencies(layout_tests layouts)
endif()
add_test(NAME layout.generator COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layout/generator_test.py)
game_test(fixture_level scripted)
# the pan-and-zoom frame on a small level of its own, whose layout is built beside the game's
game_layout(zoomlevel ${CMAKE_SOURCE_DIR}/tests/zoom_level/layout/manifest OUTPUT_DIR ${CMAKE_BINARY_DIR}/test-layout)
game_test(zoom_level scripted)
if(TARGET zoom_level_tests)
  add_dependencies(zoom_level_tests layout_zoomlevel)
  target_compile_definitions(zoom_level_tests PRIVATE ZOOM_LAYOUT="${CMAKE_BINARY_DIR}/test-layout/zoomlevel.json")
endif()
# test.sh fails when a test run leaves a file in the tree that git does not ignore
find_program(GIT git)
if(GIT)
  add_test(NAME tree.strays COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tree/strays_test.sh
    ${CMAKE_SOURCE_DIR}/scripts/strays.sh ${CMAKE_BINARY_DIR}/strays-test)
endif()
# the README says what is built
add_test(NAME tree.readme COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tree/readme_test.sh ${CMAKE_SOURCE_DIR})
