#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneTree.h"

namespace engine::input {

// Turns the finger events of a frame into pointer events for PointerHandler components.
// A finger going down hit-tests the topmost node under it (HitTest::Pick) and presses the first live
// handler on that node or its ancestors: Enter, Down. Moving: Exit/Enter as the handler under the
// finger changes, Drag to the pressed handler. Lifting: Up to the pressed handler, Click when it is
// still the one under the finger, Exit. While a finger stays down over the handler it pressed, that
// handler gets Held once a frame. Handlers are kept as handles: a destroyed, disabled or inactive one
// is skipped, also in the middle of a press.
class PointerDispatch {
public:
    static PointerDispatch& Main();

    // Once a frame, after Input::BeginFrame and before SceneTree::Step.
    void Process(scene::SceneTree& tree, const Input& input);
    // Forgets every finger and the selection; current presses get no further events.
    void Reset();

    // The first live pointer handler on the node or its ancestors, as its component, or null.
    static scene::Component* HandlerFor(scene::Node* node);
    // The handler a finger pressed and still holds, or null.
    scene::Component* Pressed(std::int64_t fingerId) const;
    int FingerCount() const { return static_cast<int>(fingers.size()); }

private:
    struct Finger {
        std::int64_t id = 0;
        scene::Handle<scene::Component> pressed;
        scene::Handle<scene::Component> hovered;
        scene::Vector2 pixels;
        scene::Vector2 layout;
    };

    Finger* Find(std::int64_t id);
    void Down(scene::SceneTree& tree, const Input& input, const InputEvent& event);
    void Move(scene::SceneTree& tree, const Input& input, const InputEvent& event);
    void Up(scene::SceneTree& tree, const Input& input, const InputEvent& event);

    std::vector<Finger> fingers;
    scene::Handle<scene::Component> selected;
};

}  // namespace engine::input
