#pragma once

#include "engine/scene/Node.h"

namespace engine::scene {

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform2D operator*(const Transform2D& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Transform2D Inverse() const;
    // Uniform scale factors along the local axes (for rasterising at the drawn size).
    float ScaleX() const;
    float ScaleY() const;
    float RotationDegrees() const;
};

// Local → parent: the node's centre sits at its anchor point in the parent's rectangle plus `position`,
// then rotation (z, degrees, counter-clockwise) and scale. Units are layout units, y up.
Transform2D LocalTransform(const Node& node);
// A tree root's own map to the screen: it sits at the screen centre, scaled by the tree's content scale
// (identity for any other node and for detached trees).
Transform2D RootTransform(const Node& root);
// Local → screen-centred layout units (the scene roots sit at the screen centre, at the content scale).
Transform2D WorldTransform(const Node& node);
// The world position of the node's centre in world units (layout units / 100), as the game uses them.
Vector3 WorldPosition(const Node& node);
// Moves the node so that its centre lies at the world point (x, y in world units); z (position.z) is kept.
// A parent scaled to nothing leaves the node where it is.
void SetWorldPosition(Node& node, Vector3 world);

}  // namespace engine::scene
