/*
 * Turns pointer events into handler calls and a tint. Down and up move one counter, enter and exit
 * another, and the button looks pressed only while both are above zero. ApplyColor derives the
 * state from these counters and `interactable`, and writes the tint only when that state changes.
 * Update repeats this, so a direct write to `interactable` also shows.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform2D.h"

namespace engine::ui {

void Button::Describe(scene::ComponentType<Button>& type) {
    type.Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Field("onPointerEnter", &Button::onPointerEnter)
        .Field("onPointerExit", &Button::onPointerExit)
        .Field("onPointerHeld", &Button::onPointerHeld)
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    ListenerId id = nextListenerId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

bool Button::RemoveListener(ListenerId id) {
    return std::erase_if(listeners, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Button::RemoveAllListeners() { listeners.clear(); }

bool Button::Press() {
    if (!IsLive() || !interactable) return false;
    scene::Transform2D world = scene::WorldTransform(GetNode());
    input::PointerEvent event;
    event.fingerId = -1;
    event.layout = {world.tx, world.ty};
    event.pixels = input::Input::Main().LayoutToPixels(event.layout);
    // Raised directly instead of through OnPointerEnter, so the enter handlers do not run.
    ++overCount;  // as if the finger were on it
    OnPointerDown(event);
    OnPointerUp(event);
    OnPointerClick(event);
    // A handler may have disabled the button, which zeroes the counter; the bound keeps it from
    // reaching -1.
    overCount = std::max(overCount - 1, 0);
    ApplyColor();
    return true;
}

void Button::SetInteractable(bool value) {
    interactable = value;
    ApplyColor();
}

void Button::Run(const std::vector<scene::HandlerRef>& handlers) {
    // A handler may destroy this button's node: removal waits for the end of the frame, so the
    // remaining handlers still run, as a tap expects.
    for (auto& handler : handlers) handler.Invoke(GetNode());
}

void Button::OnPointerDown(const input::PointerEvent&) {
    if (!interactable) return;
    ++pressCount;
    ApplyColor();
    Run(onPointerDown);
}

void Button::OnPointerUp(const input::PointerEvent&) {
    if (pressCount == 0) return;  // the press was refused
    --pressCount;
    ApplyColor();
    Run(onPointerUp);
}

void Button::OnPointerClick(const input::PointerEvent&) {
    if (!interactable) return;
    Run(onClick);
    // Listeners may change the list while it is walked, so ids are collected first and each is
    // looked up again. If listener 1 removes 2, then 3 still runs; one added now waits for the
    // next click.
    std::vector<ListenerId> ids;
    ids.reserve(listeners.size());
    for (auto& l : listeners) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners.end()) continue;
        std::function<void()> call = it->call;  // the listener may remove itself
        if (call) call();
    }
}

void Button::OnPointerEnter(const input::PointerEvent&) {
    if (!interactable) return;
    ++overCount;
    ApplyColor();
    Run(onPointerEnter);
}

void Button::OnPointerExit(const input::PointerEvent&) {
    if (overCount == 0) return;  // the enter was refused
    --overCount;
    ApplyColor();
    Run(onPointerExit);
}

void Button::OnPointerHeld(const input::PointerEvent&) {
    if (interactable) Run(onPointerHeld);
}

void Button::OnEnable() {
    // -1 matches no state, so the next ApplyColor writes the tint again.
    shownState = -1;
    ApplyColor();
}

void Button::OnDisable() {
    // A hidden button holds no press: shown again, it is at rest.
    pressCount = 0;
    overCount = 0;
    shownState = -1;
}

void Button::Update() { ApplyColor(); }

void Button::ApplyColor() {
    scene::Node* target = targetGraphic.Get();
    // Returns before `shownState` is touched, so a target assigned later still gets its colour.
    if (!target) return;
    // 0 is normal, 1 pressed, 2 disabled; disabled wins even while a finger holds the button.
    int state = !interactable ? 2 : IsPressed() ? 1 : 0;
    if (state == shownState) return;
    shownState = state;
    target->tint = state == 2 ? disabledColor : state == 1 ? pressedColor : normalColor;
}

}  // namespace engine::ui
