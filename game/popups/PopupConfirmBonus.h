#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// The bonus offer before a salary: play the coin game for it, or take the plain salary.
class PopupConfirmBonus : public engine::scene::Component {
    MAQ_COMPONENT(PopupConfirmBonus)
public:
    engine::scene::Handle<engine::ui::Text> textSalaryValue;
    std::function<void()> functionButtonYes;
    std::function<void()> functionButtonNo;

    static void Describe(engine::scene::ComponentType<PopupConfirmBonus>& type);

    // Shows the salary as "$2.000." and keeps the two callbacks.
    void ConfigurePopup(std::int64_t value, std::function<void()> funcYes, std::function<void()> funcNo);

    // Sound PopupClose, the callback, then the popup closes.
    void OnClickYes();
    void OnClickNo();
};

}  // namespace game
