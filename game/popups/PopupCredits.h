#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// Who made the app, and its version (shown from the first frame).
class PopupCredits : public engine::scene::Component {
    MAQ_COMPONENT(PopupCredits)
public:
    engine::scene::Handle<engine::ui::Text> textVersion1;

    static void Describe(engine::scene::ComponentType<PopupCredits>& type);

    // textVersion1 = MyUtil::GAME_VERSION.
    void Start() override;

    // Sound PopupClose, then the popup closes.
    void OnClickClose();
};

}  // namespace game
