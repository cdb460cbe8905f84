/*
 * Turns the frame's finger events into callbacks on PointerHandler components, remembering for
 * each finger what it pressed and what it is over now. Process expects Input::BeginFrame to have
 * run; it works through downs, moves and ups in order, then sends the held callback for fingers
 * still over what they pressed. A callback may change the scene or this dispatcher, so targets are
 * kept as handles that are resolved again for each call, and finger records are copied or updated
 * before callbacks run.
 */
#include "engine/input/PointerDispatch.h"

#include <algorithm>

#include "engine/input/HitTest.h"

namespace engine::input {

namespace {

// Resolving the handle here lets a sequence such as enter then down stop quietly when the first
// callback has removed or disabled the component.
template <class Call>
void Deliver(const scene::Handle<scene::Component>& handle, const Call& call) {
    scene::Component* component = handle.Get();
    if (!component || !component->IsLive()) return;
    if (auto* handler = dynamic_cast<PointerHandler*>(component)) call(*handler);
}

PointerEvent MakeEvent(std::int64_t fingerId, scene::Vector2 pixels, scene::Vector2 layout, scene::Vector2 previous) {
    return {fingerId, pixels, layout, {layout.x - previous.x, layout.y - previous.y}};
}

}  // namespace

PointerDispatch& PointerDispatch::Main() {
    static PointerDispatch dispatch;
    return dispatch;
}

void PointerDispatch::Reset() {
    fingers.clear();
    selected.Reset();
}

// Climbs from the hit node to the nearest one with a live handler, so a touch on a child without a
// handler reaches its parent's. Only the first live handler on that node is used.
scene::Component* PointerDispatch::HandlerFor(scene::Node* node) {
    for (scene::Node* n = node; n; n = n->Parent())
        for (auto& component : n->Components())
            if (component->IsLive() && dynamic_cast<PointerHandler*>(component.get())) return component.get();
    return nullptr;
}

scene::Component* PointerDispatch::Pressed(std::int64_t fingerId) const {
    for (auto& f : fingers)
        if (f.id == fingerId) {
            scene::Component* c = f.pressed.Get();
            return c && c->IsLive() ? c : nullptr;
        }
    return nullptr;
}

// The pointer goes stale as soon as fingers grows, shrinks or is reset, so callers must finish
// with it before any callback.
PointerDispatch::Finger* PointerDispatch::Find(std::int64_t id) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers.end() ? nullptr : &*it;
}

void PointerDispatch::Process(scene::SceneTree& tree, const Input& input) {
    // Handlers may add events to the input queue or reset this dispatcher: work on a copy.
    std::vector<InputEvent> events = input.FrameEvents();
    for (auto& event : events) {
        switch (event.type) {
            case InputEvent::Type::FingerDown: Down(tree, input, event); break;
            case InputEvent::Type::FingerMove: Move(tree, input, event); break;
            case InputEvent::Type::FingerUp: Up(tree, input, event); break;
            default: break;
        }
    }
    // A copy again, since OnPointerHeld may change the finger list during the loop.
    std::vector<Finger> held = fingers;
    for (auto& f : held)
        if (f.pressed == f.hovered) {
            PointerEvent e = MakeEvent(f.id, f.pixels, f.layout, f.layout);
            Deliver(f.pressed, [&](PointerHandler& h) { h.OnPointerHeld(e); });
        }
}

void PointerDispatch::Down(scene::SceneTree& tree, const Input& input, const InputEvent& event) {
    if (Finger* f = Find(event.fingerId)) {
        // A second down without an up: the earlier press ends where it was, without a click.
        Finger stale = *f;
        // The record goes before the callbacks, so they no longer find this finger as pressed; f
        // is invalid from here on.
        std::erase_if(fingers, [&](const Finger& x) { return x.id == event.fingerId; });
        PointerEvent e = MakeEvent(stale.id, stale.pixels, stale.layout, stale.layout);
        Deliver(stale.pressed, [&](PointerHandler& h) { h.OnPointerUp(e); });
        Deliver(stale.hovered, [&](PointerHandler& h) { h.OnPointerExit(e); });
    }
    scene::Vector2 layout = input.PixelsToLayout(event.position);
    scene::Handle<scene::Component> handler(HandlerFor(HitTest::Pick(tree, layout)));
    fingers.push_back({event.fingerId, handler, handler, event.position, layout});

    // A press on empty space also deselects, while pressing the selected component again leaves it
    // selected. The new selection is stored first, so OnDeselect already sees it.
    if (!(selected == handler)) {
        scene::Handle<scene::Component> previous = selected;
        selected = handler;
        Deliver(previous, [](PointerHandler& h) { h.OnDeselect(); });
    }
    PointerEvent e = MakeEvent(event.fingerId, event.position, layout, layout);
    Deliver(handler, [&](PointerHandler& h) { h.OnPointerEnter(e); });
    Deliver(handler, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void PointerDispatch::Move(scene::SceneTree& tree, const Input& input, const InputEvent& event) {
    Finger* f = Find(event.fingerId);
    if (!f) return;
    scene::Vector2 layout = input.PixelsToLayout(event.position);
    // Built before f->layout is overwritten, because the delta needs the old point: from (10, 0)
    // to (14, 3) it is (4, 3).
    PointerEvent e = MakeEvent(event.fingerId, event.position, layout, f->layout);
    f->pixels = event.position;
    f->layout = layout;
    // The last use of f's targets before callbacks; the local handles stay usable if one of them
    // resets the dispatcher.
    scene::Handle<scene::Component> pressed = f->pressed, hovered = f->hovered;
    scene::Handle<scene::Component> under(HandlerFor(HitTest::Pick(tree, layout)));
    if (!(under == hovered)) {
        f->hovered = under;
        Deliver(hovered, [&](PointerHandler& h) { h.OnPointerExit(e); });
        Deliver(under, [&](PointerHandler& h) { h.OnPointerEnter(e); });
    }
    // The drag goes to the pressed component even after the finger has slid off it.
    Deliver(pressed, [&](PointerHandler& h) { h.OnDrag(e); });
}

void PointerDispatch::Up(scene::SceneTree& tree, const Input& input, const InputEvent& event) {
    Finger* f = Find(event.fingerId);
    if (!f) return;
    Finger finger = *f;
    std::erase_if(fingers, [&](const Finger& x) { return x.id == event.fingerId; });
    scene::Vector2 layout = input.PixelsToLayout(event.position);
    PointerEvent e = MakeEvent(event.fingerId, event.position, layout, finger.layout);
    // Picked before OnPointerUp, so a handler that moves or hides nodes there cannot change what
    // the finger was released over.
    scene::Handle<scene::Component> under(HandlerFor(HitTest::Pick(tree, layout)));
    Deliver(finger.pressed, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // A click needs the release over the component that was pressed; sliding off and back again
    // still counts.
    if (finger.pressed && finger.pressed == under)
        Deliver(finger.pressed, [&](PointerHandler& h) { h.OnPointerClick(e); });
    // Closes the last enter, so it goes to the stored hovered component, which may differ from the
    // one under the release point.
    Deliver(finger.hovered, [&](PointerHandler& h) { h.OnPointerExit(e); });
}

}  // namespace engine::input
