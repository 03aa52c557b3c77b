add_library(shell STATIC shell/mainclass.cpp shell/settings.cpp shell/game.cpp)
target_link_libraries(shell PUBLIC runtime platform nature store)

# remote levels: fetch, verify, build and script level packages
add_library(remote STATIC shell/remote.cpp)
target_link_libraries(remote PUBLIC shell net luasandbox)

# the sample remote levels 10-13, signed with this build's key, laid out as the level server serves them
foreach(n 10 11 12 13)
  sign_level_package(level${n}_package ${n}
    ${CMAKE_SOURCE_DIR}/assets/remote/level${n}/layout.json
    ${CMAKE_SOURCE_DIR}/assets/remote/level${n}/script.lua
    ${CMAKE_BINARY_DIR}/levelserver/games/gloamfen/level${n}.glpk)
endforeach()
