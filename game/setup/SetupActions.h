#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "game/services/ManagerAudio.h"

namespace game::setup {

// Opens the popup of a template through the popup manager and returns the component of type T on it,
// or null when the manager, the template or the component is missing.
template <class T>
T* OpenPopup(const engine::scene::TemplateRef& popupTemplate);

}  // namespace game::setup

#include "game/popups/ManagerPopup.h"

namespace game::setup {

template <class T>
T* OpenPopup(const engine::scene::TemplateRef& popupTemplate) {
    auto* popup = ManagerPopup::InstantiatePopupCanvas(popupTemplate);
    return popup ? popup->GetComponentInChildren<T>() : nullptr;
}

}  // namespace game::setup
