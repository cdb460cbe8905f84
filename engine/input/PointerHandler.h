#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

namespace engine::input {

// A pointer event as delivered to a handler.
struct PointerEvent {
    std::int64_t fingerId = 0;
    scene::Vector2 pixels;  // screen pixels, lower-left origin
    scene::Vector2 layout;  // layout units, origin at the screen centre, y up
    scene::Vector2 delta;   // layout units moved since the previous event of this finger (drag)
};

// Implemented by components that react to the pointer (buttons, sliders, scrollers). A component
// derives from both scene::Component and PointerHandler. Pointer dispatch hit-tests the topmost
// node under the pointer and delivers to the first handler on that node or its ancestors. A press
// captures its handler until the finger lifts: drags and the release go to it, and the click only
// when the finger lifts over the same handler. Each finger is followed on its own.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on the same handler.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    // The pointer moved while pressed on this handler (delivered wherever the pointer is).
    virtual void OnDrag(const PointerEvent&) {}
    // Every frame while the finger that pressed this handler stays down over it, the frame of the press included.
    virtual void OnPointerHeld(const PointerEvent&) {}
    // A later press began on another handler or on nothing (a text input loses focus).
    virtual void OnDeselect() {}
};

}  // namespace engine::input
