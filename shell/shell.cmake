add_library(shell STATIC shell/mainclass.cpp shell/settings.cpp shell/game.cpp)
target_link_libraries(shell PUBLIC runtime platform nature store)
