#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"

namespace engine::ui {

// An on/off switch. A click flips `isOn`; a change shows `graphic` while on (hides it while off), then
// runs the `onValueChanged` handlers in order from the toggle's node and then the C++ listeners.
// During those calls Toggle::Sender() is the toggle that changed.
class Toggle : public scene::Component, public input::PointerHandler {
    MAQ_COMPONENT(Toggle)
public:
    using ListenerId = std::uint64_t;

    bool isOn = false;
    bool interactable = true;
    scene::Handle<scene::Node> graphic;
    std::vector<scene::HandlerRef> onValueChanged;

    static void Describe(scene::ComponentType<Toggle>& type);

    ListenerId AddListener(std::function<void(bool)> listener);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();

    // Sets the state; handlers and listeners run only when it changes.
    void SetIsOn(bool value);
    // Sets the state and the graphic, running nothing (set-up from code).
    void SetIsOnWithoutNotify(bool value);
    // A complete click as a tap makes it. False when the toggle is not live or not interactable.
    bool Press();

    // The toggle whose change handlers are running, or null.
    static Toggle* Sender();

    void OnPointerClick(const input::PointerEvent& event) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    struct Listener {
        ListenerId id;
        std::function<void(bool)> call;
    };

    void ShowGraphic();
    void Notify();

    std::vector<Listener> listeners;
    ListenerId nextListenerId = 1;
};

}  // namespace engine::ui
