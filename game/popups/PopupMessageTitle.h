#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// A yes/no question with a title. Its buttons only report: the opener's callbacks decide whether the
// popup closes (they destroy its node, or switch the scene).
class PopupMessageTitle : public engine::scene::Component {
    MAQ_COMPONENT(PopupMessageTitle)
public:
    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Text> textDescription;
    // Layout units the message rises while there is no title, to stand in the middle of the panel.
    static constexpr float MESSAGE_LIFT_WITHOUT_TITLE = 50.0f;

    // The band behind the title, hidden while the title is empty (the quit question has none).
    engine::scene::Handle<engine::scene::Node> header;
    std::function<void()> functionButtonYes;
    std::function<void()> functionButtonNo;

    static void Describe(engine::scene::ComponentType<PopupMessageTitle>& type);

    void ConfigurePopup(const std::string& title, const std::string& message, std::function<void()> funcYes,
                        std::function<void()> funcNo);

    // Sound PopupClose, then the yes (or no) callback. Nothing once the popup is closing.
    void OnClickYes();
    void OnClickNo();

private:
    float messageRestY = 0.0f;  // the message's place under a title, taken at the first configuration
    bool hasMessageRestY = false;
};

}  // namespace game
