#pragma once

#include "engine/scene/Node.h"

namespace game {

// Puts a node's centre at a point given in world units (layout units / 100, origin at the screen
// centre), whatever its parent's placement, scale and rotation; z is left alone.
class WorldPlacement {
public:
    static void SetWorldXY(engine::scene::Node& node, float worldX, float worldY);
};

}  // namespace game
