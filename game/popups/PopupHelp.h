#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// A help text with a title and a close button. The help templates carry their own texts; Configure
// replaces them for other uses.
class PopupHelp : public engine::scene::Component {
    MAQ_COMPONENT(PopupHelp)
public:
    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Text> textMessage;

    static void Describe(engine::scene::ComponentType<PopupHelp>& type);

    void Configure(const std::string& title, const std::string& message);

    // Sound PopupClose, then the popup closes.
    void OnClickClose();
};

}  // namespace game
