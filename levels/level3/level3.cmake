# Level 3: its tables, its own clips, its panels, its stick and its dial lock rows, on the
# template of the levels after the first.
add_library(level3 STATIC
  levels/level3/level3.cpp levels/level3/tables.cpp levels/level3/restore.cpp levels/level3/rules.cpp
  levels/level3/panels.cpp levels/level3/clips.cpp levels/level3/stick.cpp levels/level3/games.cpp)
target_link_libraries(level3 PUBLIC levelcore minigames)
