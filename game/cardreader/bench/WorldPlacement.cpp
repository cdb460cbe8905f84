/*
 * Scales the world point to layout units, takes it through the inverse of the parent's transform
 * and subtracts the anchor's offset, because a node's position counts from its anchor.
 */
#include "game/cardreader/bench/WorldPlacement.h"

#include "engine/scene/Transform2D.h"

namespace game {

using engine::scene::Node;
using engine::scene::Transform2D;
using engine::scene::Vector2;

void WorldPlacement::SetWorldXY(Node& node, float worldX, float worldY) {
    Vector2 target{worldX * 100.0f, worldY * 100.0f};
    Vector2 anchorOffset;
    Transform2D parentToScreen;
    if (const Node* parent = node.Parent()) {
        // Anchor 0.5 is the parent's centre and gives no offset; anchor 1 in a parent 720 wide
        // gives 360.
        anchorOffset = {(node.anchor.x - 0.5f) * parent->size.x, (node.anchor.y - 0.5f) * parent->size.y};
        if (parent->Parent()) parentToScreen = engine::scene::WorldTransform(*parent);
    }
    Vector2 local = parentToScreen.Inverse().Apply(target);
    node.position.x = local.x - anchorOffset.x;
    node.position.y = local.y - anchorOffset.y;
}

}  // namespace game
