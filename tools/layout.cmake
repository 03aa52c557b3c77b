# Layouts: each manifest's source files made into the one JSON file the runtime reads, in the build
# tree (never in the source tree). The shell's layout, and one per level folder that has one.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(GAME_LAYOUT_DIR ${CMAKE_BINARY_DIR}/layout)
file(MAKE_DIRECTORY ${GAME_LAYOUT_DIR})
add_custom_target(layouts ALL)

# game_layout(NAME MANIFEST [OUTPUT_DIR DIR]): makes DIR/NAME.json (DIR: the game's layout folder).
function(game_layout name manifest)
  cmake_parse_arguments(arg "" "OUTPUT_DIR" "" ${ARGN})
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${GAME_LAYOUT_DIR})
  endif()
  get_filename_component(dir ${manifest} DIRECTORY)
  file(STRINGS ${manifest} entries)
  set(sources)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "#.*" "" entry "${entry}")
    string(STRIP "${entry}" entry)
    string(REGEX REPLACE "[ \t].*" "" entry "${entry}")  # the file, without its parameters
    if(entry)
      list(APPEND sources ${dir}/${entry})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  set(out ${arg_OUTPUT_DIR}/${name}.json)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layout.py ${manifest} -o ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/layout.py ${manifest} ${sources}
    COMMENT "Building layout ${name}" VERBATIM)
  add_custom_target(layout_${name} DEPENDS ${out})
  add_dependencies(layouts layout_${name})
endfunction()

game_layout(shell ${CMAKE_SOURCE_DIR}/shell/layout/manifest)
file(GLOB level_manifests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/*/layout/manifest)
foreach(manifest ${level_manifests})
  get_filename_component(level_dir ${manifest} DIRECTORY)
  get_filename_component(level_dir ${level_dir} DIRECTORY)
  get_filename_component(level ${level_dir} NAME)
  game_layout(${level} ${manifest})
endforeach()

# whatever loads the game's layouts is built after them
add_dependencies(shell layouts)
