# The level core, the mini-game kinds, one library per level, and the registry that names them.
# Dependencies point one way: a level uses the kinds and the core, the kinds use the core, and
# the core uses only the runtime, the platform interfaces and the shell contract. Each library's
# link check below links all of it with only what it may use, so a call the wrong way fails the
# build; the include check (a test) keeps headers from reaching the wrong way too.

add_library(levelcore STATIC
  levels/common/scene.cpp levels/common/script.cpp levels/common/clips.cpp levels/common/views.cpp
  levels/common/hotspots.cpp levels/common/strip.cpp levels/common/selection.cpp
  levels/common/panels.cpp levels/common/removal.cpp levels/common/itemset.cpp levels/common/uses.cpp
  levels/common/completion.cpp levels/common/template.cpp)
target_link_libraries(levelcore PUBLIC runtime shell)

add_library(minigames STATIC minigames/minigame.cpp minigames/diallock.cpp minigames/tileswap.cpp
  minigames/dragtool.cpp minigames/sweep.cpp minigames/rubbing.cpp minigames/tiltopener.cpp
  minigames/slidepicture.cpp)
target_link_libraries(minigames PUBLIC levelcore nature)

# every level's own part: a missing one is an error
foreach(n 1 2 3)
  include(${CMAKE_SOURCE_DIR}/levels/level${n}/level${n}.cmake)
endforeach()

add_library(levels STATIC levels/registry.cpp)
target_link_libraries(levels PUBLIC level1 level2 level3)

file(WRITE ${CMAKE_BINARY_DIR}/linkcheck/main.cpp "int main() { return 0; }\n")
foreach(lib levelcore minigames level1 level2 level3)
  add_executable(linkcheck_${lib} ${CMAKE_BINARY_DIR}/linkcheck/main.cpp)
  target_link_libraries(linkcheck_${lib} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endforeach()

add_test(NAME levels.includes
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/levels/includes.cmake)
