#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// The question before the newest movement is taken back: "DESFAZER?" and the movement's sentence.
class PopupUndo : public engine::scene::Component {
    MAQ_COMPONENT(PopupUndo)
public:
    static inline const char* const TITLE = "DESFAZER?";

    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Text> textMovement;
    std::function<void()> functionButtonYes;
    std::function<void()> functionButtonNo;

    static void Describe(engine::scene::ComponentType<PopupUndo>& type);

    void ConfigurePopup(const std::string& movement, std::function<void()> funcYes, std::function<void()> funcNo);

    // Sound PopupClose, the callback (once), then the popup closes.
    void OnClickYes();
    void OnClickNo();
};

}  // namespace game
