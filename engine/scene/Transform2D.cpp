/*
 * Converts node placement into 2D affine transforms. LocalTransform places a node in its parent's
 * frame, WorldTransform chains these up to the root, and SetWorldPosition goes back through the
 * inverse. World positions are layout units divided by 100.
 */
#include "engine/scene/Transform2D.h"

#include <cmath>
#include <numbers>

#include "engine/scene/SceneTree.h"

namespace engine::scene {

Transform2D Transform2D::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis cannot be inverted; the all-zero result maps every point to the
    // origin.
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Transform2D::ScaleX() const { return std::sqrt(a * a + b * b); }
float Transform2D::ScaleY() const { return std::sqrt(c * c + d * d); }
float Transform2D::RotationDegrees() const { return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>; }

Transform2D LocalTransform(const Node& node) {
    float ox = node.position.x, oy = node.position.y;
    if (const Node* parent = node.Parent()) {
        // Anchor (0, 1) in a 720 x 1280 parent adds (-360, 640) to the position.
        ox += (node.anchor.x - 0.5f) * parent->size.x;
        oy += (node.anchor.y - 0.5f) * parent->size.y;
    }
    float radians = node.rotation.z * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * node.scale.x, sn * node.scale.x, -sn * node.scale.y, cs * node.scale.y, ox, oy};
}

Transform2D RootTransform(const Node& root) {
    const SceneTree* tree = root.Tree();
    if (!tree || !tree->IsRoot(root)) return {};
    return {root.scale.x, 0.0f, 0.0f, root.scale.y, 0.0f, 0.0f};
}

Transform2D WorldTransform(const Node& node) {
    if (!node.Parent()) return RootTransform(node);
    Transform2D result = LocalTransform(node);
    const Node* n = node.Parent();
    // Each ancestor multiplies on the left, so the node's own transform applies first. The topmost
    // node contributes only RootTransform: its position and rotation are ignored.
    for (; n->Parent(); n = n->Parent()) result = LocalTransform(*n) * result;
    return RootTransform(*n) * result;
}

Vector3 WorldPosition(const Node& node) {
    Transform2D world = WorldTransform(node);
    return {world.tx / 100.0f, world.ty / 100.0f, node.position.z};
}

void SetWorldPosition(Node& node, Vector3 world) {
    const Node* parent = node.Parent();
    Transform2D parentWorld = parent ? WorldTransform(*parent) : Transform2D{};
    // A parent flattened to zero scale has no inverse, so the node stays where it is.
    if (parentWorld.a * parentWorld.d - parentWorld.b * parentWorld.c == 0.0f) return;
    Transform2D toParent = parentWorld.Inverse();
    Transform2D local = LocalTransform(node);  // its translation is the centre in the parent's frame
    Vector2 from{local.tx, local.ty};
    Vector2 to = toParent.Apply({world.x * 100.0f, world.y * 100.0f});
    // Adding the difference keeps the anchor offset out of position: with offset -360 and position
    // 10, from is -350, and a target of -300 gives position 60.
    node.position.x += to.x - from.x;
    node.position.y += to.y - from.y;
}

}  // namespace engine::scene
