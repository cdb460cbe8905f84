/*
 * Tests a layout point against a node's touch area: the point is brought into the node's frame,
 * shifted by the offset, then compared with a circle or box, edges included.
 */
#include "engine/ui/Collider.h"

#include "engine/input/HitTest.h"

namespace engine::ui {

void Collider::Describe(scene::ComponentType<Collider>& type) {
    type.Field("size", &Collider::size).Field("radius", &Collider::radius).Field("offset", &Collider::offset);
}

scene::Vector2 Collider::BoxSize() const {
    if (size.x == 0.0f && size.y == 0.0f) return GetNode().size;
    return size;
}

bool Collider::Contains(scene::Vector2 layoutPoint) const {
    scene::Vector2 local;
    // A point that cannot be converted counts as outside.
    if (!input::HitTest::ToLocal(GetNode(), layoutPoint, local)) return false;
    float x = local.x - offset.x, y = local.y - offset.y;
    if (radius > 0.0f) return x * x + y * y <= radius * radius;
    scene::Vector2 box = BoxSize();
    return x >= -box.x * 0.5f && x <= box.x * 0.5f && y >= -box.y * 0.5f && y <= box.y * 0.5f;
}

}  // namespace engine::ui
