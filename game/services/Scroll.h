#pragma once

#include <cstdint>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"

namespace game {

// A vertical drag-to-scroll surface. Its node's rectangle catches the pointer; it follows the finger
// vertically, keeps moving after a release at the speed of the last movement sample (slowing down each
// frame) and springs back inside [posYMin, posYMax] (its local y in world units). A tap without
// vertical movement is passed to the item under the finger on the "LayerItem" layer: every component
// of that item that has a CustomMouseUp handler gets it.
class Scroll : public engine::scene::Component, public engine::input::PointerHandler {
    MAQ_COMPONENT(Scroll)
public:
    using Vector3 = engine::scene::Vector3;

    static constexpr const char* LAYER_ITEM = "LayerItem";
    static constexpr int LAYER_ITEM_NUMBER = 8;

    engine::scene::Handle<engine::scene::Node> myTransform;
    Vector3 posStart;
    Vector3 posStartMouse;
    std::int32_t counter = 0;
    float posLastY = 0.0f;
    float deltaY = 0.0f;
    float posYMax = 0.0f;
    float posYMin = 0.0f;
    bool isCorrecting = false;

    static void Describe(engine::scene::ComponentType<Scroll>& type);

    void Awake() override;
    void Update() override;

    // Press, drag and release with the pointer's world position.
    void CustomMouseDown(Vector3 mousePos);
    void CustomMousePressed(Vector3 mousePos);
    void CustomMouseUp(Vector3 mousePos);

    void OnPointerDown(const engine::input::PointerEvent& event) override;
    void OnDrag(const engine::input::PointerEvent& event) override;
    void OnPointerUp(const engine::input::PointerEvent& event) override;

private:
    float LocalY() const;
};

}  // namespace game
