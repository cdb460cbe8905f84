#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"

namespace engine::ui {

// A pressable control. A click (down and up over the button) runs the `onClick` handlers in order,
// each resolved from the button's node ("ManagerGame.OnClickPayBank"), then the C++ listeners in the
// order they were added. The other lists bind the pointer events to handlers, as screens need for
// their pressed looks: down, up, enter, exit, and held (every frame while pressed and over it).
// Nothing starts while `interactable` is false; the up and exit of a press or enter that began
// before still run, so a pressed look returns to rest.
// With a `targetGraphic` the button sets that node's tint to the colour of its state.
class Button : public scene::Component, public input::PointerHandler {
    MAQ_COMPONENT(Button)
public:
    using ListenerId = std::uint64_t;

    std::vector<scene::HandlerRef> onClick;
    std::vector<scene::HandlerRef> onPointerDown;
    std::vector<scene::HandlerRef> onPointerUp;
    std::vector<scene::HandlerRef> onPointerEnter;
    std::vector<scene::HandlerRef> onPointerExit;
    std::vector<scene::HandlerRef> onPointerHeld;
    bool interactable = true;
    scene::Handle<scene::Node> targetGraphic;
    scene::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    scene::Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    scene::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Describe(scene::ComponentType<Button>& type);

    // Adds a click listener; the id removes it. Listeners added or removed during a click take effect
    // from the next listener on.
    ListenerId AddListener(std::function<void()> listener);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();

    // A complete click through the button's own handling (down, up, click at its centre), as a tap
    // would make it. Does nothing and returns false when the button is not live or not interactable.
    bool Press();

    void SetInteractable(bool value);
    // A finger holds the button down and is over it.
    bool IsPressed() const { return pressCount > 0 && overCount > 0; }

    void OnPointerDown(const input::PointerEvent& event) override;
    void OnPointerUp(const input::PointerEvent& event) override;
    void OnPointerClick(const input::PointerEvent& event) override;
    void OnPointerEnter(const input::PointerEvent& event) override;
    void OnPointerExit(const input::PointerEvent& event) override;
    void OnPointerHeld(const input::PointerEvent& event) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };

    void Run(const std::vector<scene::HandlerRef>& handlers);
    void ApplyColor();

    std::vector<Listener> listeners;
    ListenerId nextListenerId = 1;
    int pressCount = 0;
    int overCount = 0;
    int shownState = -1;  // the state whose colour the target shows
};

}  // namespace engine::ui
