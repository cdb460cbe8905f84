#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The choice between physical player cards and colour buttons.
class ConfigChooseCardMode : public engine::scene::Component {
    MAQ_COMPONENT(ConfigChooseCardMode)
public:
    static ConfigChooseCardMode* Instance;

    static void Describe(engine::scene::ComponentType<ConfigChooseCardMode>& type);
    void Awake() override;
    void OnDestroy() override;

    void OnClickWithCard();
    void OnClickWithoutCard();
    void OnClickSettings();
    void OnClickBackToGameMode();
};

}  // namespace game
