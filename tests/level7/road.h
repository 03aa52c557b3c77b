#pragma once
// Level 7 played as the binary plays a script: taps through hit testing, virtual time, house
// ads closed, every command kept as a script line.
#include "../shell/zoom_road.h"

namespace l7 {

using Road = fixtures::ZoomRoad;

}  // namespace l7
