#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// A message with a title and one OK button, which only reports: the opener's callback closes it.
class PopupMessageTitleOk : public engine::scene::Component {
    MAQ_COMPONENT(PopupMessageTitleOk)
public:
    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Text> textDescription;
    std::function<void()> functionButtonOk;

    static void Describe(engine::scene::ComponentType<PopupMessageTitleOk>& type);

    void ConfigurePopup(const std::string& title, const std::string& message, std::function<void()> funcOK);

    // Sound PopupClose, then the OK callback. Nothing once the popup is closing.
    void OnClickOk();
};

}  // namespace game
