# The level core, the mini-game kinds, the template of the frame-view levels, one library per
# level, and the registry that names them. Dependencies point one way: a level uses the template,
# the kinds and the core, the template uses the kinds and the core, the kinds use the core, and
# the core uses only the runtime, the platform interfaces and the shell contract. Each library's
# link check below links all of it with only what it may use, so a call the wrong way fails the
# build; the include check (a test) keeps headers from reaching the wrong way too.

add_library(levelcore STATIC
  levels/common/scene.cpp levels/common/script.cpp levels/common/clips.cpp levels/common/views.cpp
  levels/common/navigation.cpp levels/common/strip.cpp levels/common/selection.cpp
  levels/common/panels.cpp levels/common/removal.cpp levels/common/itemset.cpp levels/common/uses.cpp
  levels/common/completion.cpp levels/common/rows.cpp levels/common/census.cpp levels/common/zoomviews.cpp)
target_link_libraries(levelcore PUBLIC runtime shell)

add_library(minigames STATIC minigames/minigame.cpp minigames/diallock.cpp minigames/tileswap.cpp
  minigames/dragtool.cpp minigames/touches.cpp minigames/sweep.cpp minigames/rubbing.cpp minigames/tiltopener.cpp
  minigames/slidepicture.cpp minigames/memory.cpp minigames/census.cpp)
target_link_libraries(minigames PUBLIC levelcore nature)

add_library(leveltemplate STATIC levels/template/template.cpp levels/template/zoomscene.cpp)
target_link_libraries(leveltemplate PUBLIC levelcore minigames)

# The built-in levels, one line a level: `game_level(N FAMILY)`. A level is the folder
# levels/levelN with its rows (every .cpp in it) and its layout (levels/levelN/layout). Its
# family says what the folder defines:
#   TEMPLATE  const levels::TemplateTables& levelN::tables()   (the frame-view template)
#   ZOOM      const levels::ZoomTables& levelN::tables()       (the pan-and-zoom scene)
#   OWN       void levelN::registerLevel(rt::Registry&)        (a scene class of its own)
set(GAME_LEVELS)
set(GAME_LEVEL_DECLS "")
set(GAME_LEVEL_CALLS "")
function(game_level n family)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/level${n}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "level ${n} has no rows in levels/level${n}")
  endif()
  add_library(level${n} STATIC ${srcs})
  if(family STREQUAL "TEMPLATE")
    target_link_libraries(level${n} PUBLIC leveltemplate)
    string(APPEND GAME_LEVEL_DECLS "namespace level${n} { const levels::TemplateTables& tables(); }\n")
    string(APPEND GAME_LEVEL_CALLS "    levels::registerTemplateLevel(reg, level${n}::tables());\n")
  elseif(family STREQUAL "ZOOM")
    target_link_libraries(level${n} PUBLIC leveltemplate)
    string(APPEND GAME_LEVEL_DECLS "namespace level${n} { const levels::ZoomTables& tables(); }\n")
    string(APPEND GAME_LEVEL_CALLS "    levels::registerZoomLevel(reg, level${n}::tables());\n")
  elseif(family STREQUAL "OWN")
    target_link_libraries(level${n} PUBLIC levelcore minigames)
    string(APPEND GAME_LEVEL_DECLS "namespace level${n} { void registerLevel(rt::Registry& reg); }\n")
    string(APPEND GAME_LEVEL_CALLS "    level${n}::registerLevel(reg);\n")
  else()
    message(FATAL_ERROR "level ${n}: unknown family ${family}")
  endif()
  set(GAME_LEVELS ${GAME_LEVELS} ${n} PARENT_SCOPE)
  set(GAME_LEVEL_DECLS "${GAME_LEVEL_DECLS}" PARENT_SCOPE)
  set(GAME_LEVEL_CALLS "${GAME_LEVEL_CALLS}" PARENT_SCOPE)
endfunction()

game_level(1 OWN)
game_level(2 TEMPLATE)
game_level(3 TEMPLATE)
game_level(4 TEMPLATE)
game_level(5 TEMPLATE)
game_level(6 ZOOM)
game_level(7 ZOOM)
game_level(8 TEMPLATE)
game_level(9 TEMPLATE)

# The registry's list, made from the lines above.
list(JOIN GAME_LEVELS ", " GAME_LEVEL_NUMBERS)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/levels/list.cpp CONTENT [[
// Made by levels/levels.cmake from its list of levels; not to be edited.
#include "levels/registry.h"
#include "levels/template/template.h"
#include "levels/template/zoomscene.h"

@GAME_LEVEL_DECLS@
namespace levels {

void registerAll(rt::Registry& reg) {
@GAME_LEVEL_CALLS@}

std::span<const int> builtLevels() {
    static const int levels[] = {@GAME_LEVEL_NUMBERS@};
    return levels;
}

}  // namespace levels
]] @ONLY)

add_library(levels STATIC ${CMAKE_BINARY_DIR}/levels/list.cpp)
target_include_directories(levels PRIVATE ${CMAKE_SOURCE_DIR})
foreach(n ${GAME_LEVELS})
  target_link_libraries(levels PUBLIC level${n})
endforeach()

file(WRITE ${CMAKE_BINARY_DIR}/linkcheck/main.cpp "int main() { return 0; }\n")
foreach(lib levelcore minigames leveltemplate ${GAME_LEVELS})
  if(lib MATCHES "^[0-9]+$")
    set(lib level${lib})
  endif()
  add_executable(linkcheck_${lib} ${CMAKE_BINARY_DIR}/linkcheck/main.cpp)
  target_link_libraries(linkcheck_${lib} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endforeach()

add_test(NAME levels.includes
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/levels/includes.cmake)
