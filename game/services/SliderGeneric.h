#pragma once

#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Drawable.h"

namespace game {

// A horizontal slider: while dragged, the knob (this node) follows the pointer between two world x
// limits and the status bar stretches with it, from its left end. Bind CustomMouseDown to the knob's
// press and CustomMouseUp to its release. The bar's rounded ends (a Shape's corner radius) are its
// borders: the empty bar is exactly the two ends. With a `track` node the limits are its two ends, found
// when the slider starts (so they hold on every screen, whatever the content scale). Value() is the knob's
// place between the limits, 0 to 1; onDrag hears every change of a drag, onRelease its final value.
class SliderGeneric : public engine::scene::Component {
    MAQ_COMPONENT(SliderGeneric)
public:
    engine::scene::Handle<engine::scene::Node> myTransform;
    float PosXMin = 0.0f;
    float PosXMax = 0.0f;
    float deltaSliderX = 0.0f;
    engine::scene::Handle<engine::ui::Collider> myBoxCollider;
    engine::scene::Vector3 myBoxColliderSize;
    bool _isDrag = false;
    engine::scene::Handle<engine::scene::Node> StatusBarGameObj;
    engine::scene::Handle<engine::ui::Drawable> statusBarSprite;
    float statusBarMinSize = 0.0f;
    float statusBarMaxSize = 0.0f;
    float deltaBarX = 0.0f;
    // Optional: the node whose two ends are the knob's travel limits.
    engine::scene::Handle<engine::scene::Node> track;
    std::function<void(float)> onDrag;
    std::function<void(float)> onRelease;

    static void Describe(engine::scene::ComponentType<SliderGeneric>& type);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool isDrag() const { return _isDrag; }
    // True makes the touch area five times as wide and tall (the finger keeps it while dragging);
    // false gives it its resting size again.
    void isDrag(bool value);

    void CustomMouseDown();
    // Ends the drag.
    void CustomMouseUp();

    // Puts the knob at world x (clamped to the limits) and sizes the bar to match.
    void DragTo(float worldX);

    // The knob's place between the limits: 0 at PosXMin, 1 at PosXMax.
    float Value() const;
    // Puts the knob at that place (clamped to 0..1), without telling the listeners; before the slider has
    // started, it is placed when it starts.
    void SetValue(float value);

private:
    std::optional<float> pendingValue;
    float lastValue = -1.0f;
};

}  // namespace game
