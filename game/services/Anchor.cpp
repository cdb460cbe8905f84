/*
 * Places a node at a corner, edge middle or centre of the visible area when it awakes. Awake finds
 * the half extents, PointOf turns them into a point, and the node is moved there in world space.
 */
#include "game/services/Anchor.h"

#include <stdexcept>

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "game/setup/ManagerScene.h"

namespace game {

using engine::scene::Vector2;

void Anchor::Describe(engine::scene::ComponentType<Anchor>& type) { type.Field("anchorType", &Anchor::anchorType); }

// Takes half extents around a centre at the origin, with y growing upwards: w = 4 and h = 3 give
// {-4, 3} for TopLeft and {4, -3} for BottomRight.
Vector2 Anchor::PointOf(AnchorType type, float w, float h) {
    switch (type) {
        case AnchorType::TopLeft: return {-w, h};
        case AnchorType::TopCenter: return {0.0f, h};
        case AnchorType::TopRight: return {w, h};
        case AnchorType::Left: return {-w, 0.0f};
        case AnchorType::Center: return {0.0f, 0.0f};
        case AnchorType::Right: return {w, 0.0f};
        case AnchorType::BottomLeft: return {-w, -h};
        case AnchorType::BottomCenter: return {0.0f, -h};
        case AnchorType::BottomRight: return {w, -h};
        default: throw std::runtime_error("!!! ERRO !!! Anchor - Tipo de âncora inexistente");
    }
}

void Anchor::Awake() {
    float w = 0.0f;
    float h = 0.0f;
    if (ManagerScene* scene = ManagerScene::Instance) {
        w = scene->vistaWidth;
        h = scene->vistaHeight;
    } else if (engine::scene::SceneTree* tree = Tree()) {
        // Without the scene service (tools, benches): the same half extents from the screen's layout size.
        w = tree->ScreenSize().x / ManagerScene::CAMERA_PIXEL_PER_METER * 0.5f;
        h = tree->ScreenSize().y / ManagerScene::CAMERA_PIXEL_PER_METER * 0.5f;
    }
    // With neither a scene service nor a tree both extents stay 0, and every valid anchor lands on
    // the origin.
    Vector2 point = PointOf(anchorType, w, h);
    engine::scene::Node& node = GetNode();
    // The anchor decides x and y only; z is carried over from the node.
    engine::scene::SetWorldPosition(node, {point.x, point.y, node.position.z});
}

}  // namespace game
