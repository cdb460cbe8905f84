/*
 * Pointer events become world points and drive a press, drag, release sequence. The press stores
 * where the node and the pointer were, the drag places the node by the pointer's offset from
 * there, and the release works out `deltaY`, the movement still to come. Update then spends
 * `deltaY` frame by frame, either as a fading glide or as a return to a limit.
 */
#include "game/services/Scroll.h"

#include <cmath>
#include <numbers>

#include "engine/input/HitTest.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Clock.h"

namespace game {

using engine::scene::Node;

namespace {

// A world unit is 100 layout units: a layout y of 250 becomes 2.5.
Scroll::Vector3 WorldPoint(const engine::input::PointerEvent& event) {
    return {event.layout.x / 100.0f, event.layout.y / 100.0f, 0.0f};
}

// Calls the CustomMouseUp handler of every component on the node whose type declares one.
void SendCustomMouseUp(Node& node) {
    // Handles are gathered before the first call because a handler may destroy components or
    // change the node's list.
    auto& registry = engine::scene::TypeRegistry::Main();
    std::vector<engine::scene::Handle<engine::scene::Component>> receivers;
    for (auto& component : node.Components()) receivers.emplace_back(component.get());
    for (auto& receiver : receivers) {
        engine::scene::Component* component = receiver.Get();
        if (!component || !component->IsLive()) continue;
        for (const auto* type = registry.Find(*component); type; type = type->base) {
            if (const auto* handler = type->FindHandler("CustomMouseUp")) {
                (*handler)(*component);
                // The search runs from the component's own type to its bases, so the most derived
                // handler wins and runs once.
                break;
            }
        }
    }
}

}  // namespace

void Scroll::Describe(engine::scene::ComponentType<Scroll>& type) {
    type.Field("posYMax", &Scroll::posYMax).Field("posYMin", &Scroll::posYMin);
}

void Scroll::Awake() { myTransform = &GetNode(); }

float Scroll::LocalY() const { return GetNode().position.y / 100.0f; }

void Scroll::CustomMouseDown(Vector3 mousePos) {
    posStart = engine::scene::WorldPosition(GetNode());
    posStartMouse = mousePos;
    // A zero here stops a glide or correction that is still running.
    deltaY = 0.0f;
    counter = 0;
    // Sampled in the same (local) frame as the later samples, so that a displaced parent cannot fake a fling.
    posLastY = LocalY();
    isCorrecting = false;
}

void Scroll::CustomMousePressed(Vector3 mousePos) {
    Node& node = GetNode();
    Vector3 at = engine::scene::WorldPosition(node);
    // With the node at 1.0 and the press at 2.0, a pointer at 2.5 puts the node at 1.5. The limits
    // are not applied until release.
    engine::scene::SetWorldPosition(node, {at.x, mousePos.y + posStart.y - posStartMouse.y, at.z});
    // The sample is renewed on each tenth drag event, so a release measures the movement of the
    // zero to nine events since.
    if (++counter >= 10) {
        posLastY = LocalY();
        counter = 0;
    }
}

void Scroll::CustomMouseUp(Vector3 mousePos) {
    // A tap is less than 0.1 world units, or 10 layout units, of vertical movement.
    if (std::fabs(mousePos.y - posStartMouse.y) < 0.1f) {
        if (engine::scene::SceneTree* tree = Tree()) {
            engine::scene::Vector2 layout{mousePos.x * 100.0f, mousePos.y * 100.0f};
            if (Node* hit = engine::input::HitTest::RaycastLayer(*tree, layout, LAYER_ITEM)) SendCustomMouseUp(*hit);
        }
    }
    float y = LocalY();
    deltaY = y - posLastY;
    // The landing point is tested, not the current one: y 1.0 with `deltaY` 0.6 passes a maximum
    // of 1.2, so `deltaY` becomes 0.2.
    if (y + deltaY > posYMax) {
        isCorrecting = true;
        deltaY = posYMax - y;
    } else if (y + deltaY < posYMin) {
        isCorrecting = true;
        deltaY = posYMin - y;
    }
}

void Scroll::Update() {
    // Movement ends once 0.1 or less remains; the negated test also stops on NaN.
    if (!(std::fabs(deltaY) > 0.1f)) return;
    float step = deltaY * engine::time::Clock::Main().DeltaTime() * 3.0f;
    // Along the node's own up direction.
    Node& node = GetNode();
    float radians = engine::scene::WorldTransform(node).RotationDegrees() * std::numbers::pi_v<float> / 180.0f;
    Vector3 at = engine::scene::WorldPosition(node);
    engine::scene::SetWorldPosition(node, {at.x - std::sin(radians) * step, at.y + std::cos(radians) * step, at.z});
    // While correcting, `deltaY` is the distance left, so the step is subtracted; otherwise it
    // acts as a speed that fades.
    if (isCorrecting)
        deltaY -= step;
    else
        deltaY /= 1.1f;
}

void Scroll::OnPointerDown(const engine::input::PointerEvent& event) { CustomMouseDown(WorldPoint(event)); }
void Scroll::OnDrag(const engine::input::PointerEvent& event) { CustomMousePressed(WorldPoint(event)); }
void Scroll::OnPointerUp(const engine::input::PointerEvent& event) { CustomMouseUp(WorldPoint(event)); }

}  // namespace game
