#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// How to treat the player cards, shown before a match with cards. OK only reports: the opener's
// callback goes on (and so closes it).
class PopupCardWarning : public engine::scene::Component {
    MAQ_COMPONENT(PopupCardWarning)
public:
    std::function<void()> functionButtonOk;

    static void Describe(engine::scene::ComponentType<PopupCardWarning>& type);

    void ConfigurePopup(std::function<void()> funcOK);

    // Sound PopupClose, then the OK callback. Nothing once the popup is closing.
    void OnClickOk();
};

}  // namespace game
