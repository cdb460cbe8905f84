/*
 * Flips, shows and announces an on/off state. Clicks and SetIsOn pass through one change test,
 * then ShowGraphic, then Notify, so the graphic is already right when handlers run. A plain write
 * of isOn reaches the graphic at the next Update but runs no handlers.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine::ui {

namespace {
scene::Handle<Toggle> sender;
}

void Toggle::Describe(scene::ComponentType<Toggle>& type) {
    type.Field("isOn", &Toggle::isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

Toggle::ListenerId Toggle::AddListener(std::function<void(bool)> listener) {
    // Ids only count up, even after RemoveAllListeners, so an old id cannot remove a later
    // listener.
    ListenerId id = nextListenerId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

bool Toggle::RemoveListener(ListenerId id) {
    return std::erase_if(listeners, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Toggle::RemoveAllListeners() { listeners.clear(); }

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    isOn = value;
    ShowGraphic();
    Notify();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowGraphic();
}

bool Toggle::Press() {
    if (!IsLive() || !interactable) return false;
    OnPointerClick({});
    return true;
}

Toggle* Toggle::Sender() { return sender.Get(); }

void Toggle::OnPointerClick(const input::PointerEvent&) {
    if (interactable) SetIsOn(!isOn);
}

void Toggle::OnEnable() { ShowGraphic(); }
void Toggle::Start() { ShowGraphic(); }
void Toggle::Update() { ShowGraphic(); }  // follows plain writes of isOn

void Toggle::ShowGraphic() {
    // Touches the node only on a difference, since Update calls this every frame.
    if (scene::Node* node = graphic.Get(); node && node->ActiveSelf() != isOn) node->SetActive(isOn);
}

void Toggle::Notify() {
    scene::Handle<Toggle> previous = sender;  // a handler may change another toggle
    sender = this;
    for (auto& handler : onValueChanged) handler.Invoke(GetNode());
    std::vector<ListenerId> ids;
    ids.reserve(listeners.size());
    for (auto& l : listeners) ids.push_back(l.id);
    // Read after the handlers, so listeners get the state those left; all ids in this pass get
    // this same value.
    bool value = isOn;
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners.end()) continue;
        // The copy keeps the function alive if the listener removes itself while running.
        std::function<void(bool)> call = it->call;
        if (call) call(value);
    }
    sender = previous;
}

}  // namespace engine::ui
