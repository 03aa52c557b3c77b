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
game_test(nature nature)
game_test(shell scripted)
game_test(desktop desktop)
game_test(net net)
game_test(store store)

# Scripted play: the game binary plays each script headless; *.fail.play must fail.
if(TARGET gloamfen)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.play)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    set(dir ${CMAKE_BINARY_DIR}/script-data/${name})
    add_test(NAME script.${name}
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
        sh -c "rm -rf '${dir}' && exec '$<TARGET_FILE:gloamfen>' --headless --script '${script}' --data-dir '${dir}'")
    if(script MATCHES "\\.fail\\.play$")
      set_tests_properties(script.${name} PROPERTIES WILL_FAIL TRUE)
    endif()
  endforeach()
endif()
game_test(lua luasandbox)

# remote levels: the sample packages served from a loopback server
game_test(remote scripted)
if(TARGET remote_tests)
  target_compile_definitions(remote_tests PRIVATE GAME_LEVELSERVER_DIR="${CMAKE_BINARY_DIR}/levelserver")
  add_dependencies(remote_tests level10_package level11_package level12_package level13_package)
  target_link_libraries(remote_tests PkgConfig::NET_SODIUM)
endif()
game_test(minigames scripted)
game_test(level1 scripted)
game_test(fixture_level scripted)
