# Level 1: its scene, tables, clip rows, panels, item sets and mini-game rows.
add_library(level1 STATIC
  levels/level1/level1.cpp levels/level1/tables.cpp levels/level1/restore.cpp levels/level1/clips.cpp
  levels/level1/clips_first.cpp levels/level1/clips_second.cpp levels/level1/itemsets.cpp
  levels/level1/panels.cpp levels/level1/games.cpp)
target_link_libraries(level1 PUBLIC levelcore minigames)
