/*
 * Turns a pointer position into a knob position, a bar width and a value from 0 to 1. Start
 * measures the travel limits and the bar once, and DragTo, SetValue and Value work from those
 * stored measurements. During a drag, Update feeds the pointer to DragTo and reports changes;
 * SetValue takes the same path but reports nothing. The value itself is not stored: it is read
 * back from the knob's world position.
 */
#include "game/services/SliderGeneric.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Shape.h"

namespace game {

using engine::scene::Node;

void SliderGeneric::Describe(engine::scene::ComponentType<SliderGeneric>& type) {
    type.Field("PosXMin", &SliderGeneric::PosXMin)
        .Field("PosXMax", &SliderGeneric::PosXMax)
        .Field("StatusBarGameObj", &SliderGeneric::StatusBarGameObj)
        .Field("track", &SliderGeneric::track)
        .Handler("CustomMouseDown", &SliderGeneric::CustomMouseDown)
        .Handler("CustomMouseUp", &SliderGeneric::CustomMouseUp);
}

void SliderGeneric::Awake() {
    myTransform = &GetNode();
    myBoxCollider = GetNode().GetComponent<engine::ui::Collider>();
    if (Node* bar = StatusBarGameObj.Get()) statusBarSprite = bar->GetComponent<engine::ui::Drawable>();
}

void SliderGeneric::Start() {
    if (Node* ends = track.Get()) {
        const engine::scene::Transform2D world = engine::scene::WorldTransform(*ends);
        // The ends lie half a width either side of the track's origin; dividing by 100 turns the
        // result into the world units that WorldPosition uses for the knob.
        PosXMin = world.Apply({-ends->size.x * 0.5f, 0.0f}).x / 100.0f;
        PosXMax = world.Apply({ends->size.x * 0.5f, 0.0f}).x / 100.0f;
    }
    if (auto* collider = myBoxCollider.Get()) {
        engine::scene::Vector2 box = collider->BoxSize();
        myBoxColliderSize = {box.x, box.y, 0.0f};
    }
    if (Node* bar = StatusBarGameObj.Get()) {
        // The left border as a fraction of the bar's width: a rounded end of a shape.
        float borderFraction = 0.0f;
        if (auto* shape = dynamic_cast<engine::ui::Shape*>(statusBarSprite.Get()); shape && bar->size.x > 0.0f)
            borderFraction = std::min(shape->cornerRadius, bar->size.y * 0.5f) / bar->size.x;
        float worldWidth = bar->size.x * engine::scene::WorldTransform(*bar).ScaleX() / 100.0f;
        float border = worldWidth * 100.0f * borderFraction;
        // For example, at scale 1 a bar 200 wide and 20 high with corner radius 10 has a border
        // fraction of 0.05 and a border of 10, so it runs from 20 to 200. The width found here
        // counts as the full bar.
        statusBarMinSize = 2.0f * border;
        statusBarMaxSize = bar->size.x;
    }
    deltaSliderX = PosXMax - PosXMin;
    deltaBarX = statusBarMaxSize - statusBarMinSize;
    // This comes last because placing the knob needs the limits and bar sizes computed above.
    if (pendingValue) {
        SetValue(*pendingValue);
        pendingValue.reset();
    }
}

float SliderGeneric::Value() const {
    if (deltaSliderX <= 0.0f) return 0.0f;
    const float x = engine::scene::WorldPosition(GetNode()).x;
    return std::max(0.0f, std::min((x - PosXMin) / deltaSliderX, 1.0f));
}

void SliderGeneric::SetValue(float value) {
    const float v = value > 0.0f ? std::min(value, 1.0f) : 0.0f;  // NaN reads as 0
    if (!HasStarted()) {
        pendingValue = v;
        return;
    }
    DragTo(PosXMin + v * deltaSliderX);
    // Storing the value read back, not v, keeps rounding in the position from looking like a
    // change to the next Update.
    lastValue = Value();
}

void SliderGeneric::isDrag(bool value) {
    _isDrag = value;
    engine::ui::Collider* collider = myBoxCollider.Get();
    // Before the start the resting size has not been measured, so only the flag is set.
    if (!collider || !HasStarted()) return;
    if (value)
        collider->size = {myBoxColliderSize.x * 5.0f, myBoxColliderSize.y * 5.0f};
    else
        collider->size = {myBoxColliderSize.x, myBoxColliderSize.y};
}

void SliderGeneric::CustomMouseDown() { isDrag(true); }

void SliderGeneric::CustomMouseUp() {
    // The flag is read before it is cleared, so a release without a press stays silent. The
    // listener is copied so that it may replace onRelease while it runs.
    const bool wasDragging = _isDrag;
    isDrag(false);
    if (wasDragging && onRelease) {
        auto call = onRelease;
        call(Value());
    }
}

void SliderGeneric::Update() {
    if (!_isDrag) return;
    auto& input = engine::input::Input::Main();
    DragTo(input.PixelsToWorld(input.PointerPosition()).x);
    const float value = Value();
    if (value != lastValue) {
        lastValue = value;
        if (onDrag) {
            auto call = onDrag;
            call(value);
        }
    }
}

void SliderGeneric::DragTo(float worldX) {
    // Limits given the wrong way round pin the knob to PosXMin rather than misbehave.
    float x = std::max(PosXMin, std::min(worldX, PosXMax));
    Node& knob = GetNode();
    engine::scene::Vector3 at = engine::scene::WorldPosition(knob);
    engine::scene::SetWorldPosition(knob, {x, at.y, at.z});
    Node* bar = StatusBarGameObj.Get();
    if (!bar) return;
    // No travel (equal limits) leaves the bar empty instead of dividing by zero.
    float travel = deltaSliderX > 0.0f ? (x - PosXMin) / (deltaSliderX / 100.0f) : 0.0f;
    // Travel is a percentage: with sizes 20 and 200, a knob at the middle gives 20 + 1.8 * 50 =
    // 110. Shrinking from 200 to 110 then moves the centre left by 45 and the left end stays put.
    float width = statusBarMinSize + (deltaBarX / 100.0f) * travel;
    // The bar grows from its left end: its centre moves by half the change.
    bar->position.x += (width - bar->size.x) * 0.5f * bar->scale.x;
    bar->size.x = width;
}

}  // namespace game
