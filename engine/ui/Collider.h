#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

namespace engine::ui {

// A touch area found by layer ray casts (input::HitTest::RaycastLayer), independent of what is drawn.
// In the node's local frame, centred on the node's centre plus `offset`: a circle of `radius` when the
// radius is above 0, otherwise a box of `size` (a zero size takes the node's rectangle). Layout units.
class Collider : public scene::Component {
    MAQ_COMPONENT(Collider)
public:
    scene::Vector2 size;
    float radius = 0.0f;
    scene::Vector2 offset;

    static void Describe(scene::ComponentType<Collider>& type);

    // The box in use: `size`, or the node's size when `size` is zero.
    scene::Vector2 BoxSize() const;
    // Whether a point in screen-centred layout units lies inside the area.
    bool Contains(scene::Vector2 layoutPoint) const;
};

}  // namespace engine::ui
