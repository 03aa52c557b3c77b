# The desktop side: SDL window, drawing, input and the SDL implementations of the
# platform services. Nothing else in the tree includes SDL.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(ZLIB REQUIRED)

add_library(desktop STATIC
  ${CMAKE_SOURCE_DIR}/app/cli.cpp
  ${CMAKE_SOURCE_DIR}/app/png.cpp
  ${CMAKE_SOURCE_DIR}/app/render.cpp
  ${CMAKE_SOURCE_DIR}/app/shot.cpp
  ${CMAKE_SOURCE_DIR}/app/window.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl_device.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl_sound.cpp
  ${CMAKE_SOURCE_DIR}/platform/sdl_browser.cpp)
# SDL_image's header only: the renderer loads the library on the first picture it needs
target_include_directories(desktop PRIVATE $<TARGET_PROPERTY:SDL2_image::SDL2_image,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(desktop PUBLIC platform runtime SDL2::SDL2 SDL2_ttf::SDL2_ttf ZLIB::ZLIB ${CMAKE_DL_LIBS})
target_compile_definitions(desktop PUBLIC
  GAME_FONT_PATH="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
