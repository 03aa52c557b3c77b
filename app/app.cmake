# scripted play and the test harness: the whole game headless, no SDL
add_library(scripted STATIC app/harness.cpp app/monkey.cpp app/script.cpp)
target_link_libraries(scripted PUBLIC shell levels remote package_key nature)

include(${CMAKE_SOURCE_DIR}/app/desktop.cmake OPTIONAL RESULT_VARIABLE have_desktop)
if(have_desktop)
  add_executable(gloamfen app/main.cpp)
  target_link_libraries(gloamfen scripted desktop)
  set_target_properties(gloamfen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
