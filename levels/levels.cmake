# shared level mechanics, mini-game kinds, and one library per level
file(GLOB level_srcs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/levels/*.cpp
  ${CMAKE_SOURCE_DIR}/levels/common/*.cpp
  ${CMAKE_SOURCE_DIR}/levels/level*/*.cpp
  ${CMAKE_SOURCE_DIR}/minigames/*.cpp)
add_library(levels STATIC ${level_srcs})
target_link_libraries(levels PUBLIC runtime shell nature)
