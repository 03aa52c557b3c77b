# Level 2: its tables, its own clips and its panels, on the template of the levels after the first.
add_library(level2 STATIC
  levels/level2/level2.cpp levels/level2/tables.cpp levels/level2/restore.cpp levels/level2/rules.cpp
  levels/level2/panels.cpp levels/level2/clips.cpp levels/level2/games.cpp
  levels/level2/tools.cpp)
target_link_libraries(level2 PUBLIC levelcore minigames)
