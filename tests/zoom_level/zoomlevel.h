#pragma once
// A small pan-and-zoom level for the frame's tests: nine places in one room picture, twelve
// items, a press that ends by zooming out, a lift that moves the view on, a clock that locks the
// room until its last hand stops, a lever that zooms out on its way, a hotspot shown by a use,
// one item panel with a target of its own, two jars offering the same item, a memory game and
// an exit.
#include <string>

#include "levels/template/zoomscene.h"

namespace zoomlevel {

const levels::ZoomTables& tables();

// The scene "zoomlevel", with its clips. These tests play it as level 6 (Game::playAs) and
// bring its layout with them.
void registerLevel(rt::Registry& reg);
std::string layoutFile();

}  // namespace zoomlevel
