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
