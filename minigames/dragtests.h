#pragma once

namespace minigames {

class DragTool;

// What the pointer moves of a drag test (a sweep, a tool rubbing, touches). Its steps end the
// drag through the tool (a release, a success, a hold); steps it delays act on the tool as it
// is when they run. One is made per drag tool of a scene, from its row.
class DragTests {
public:
    virtual ~DragTests() = default;
    virtual void moved(DragTool& tool) = 0;
};

}  // namespace minigames
