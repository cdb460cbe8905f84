#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The main menu: play (resuming a saved match when there is one), the past matches and settings.
class ConfigMainMenu : public engine::scene::Component {
    MAQ_COMPONENT(ConfigMainMenu)
public:
    static ConfigMainMenu* Instance;

    static void Describe(engine::scene::ComponentType<ConfigMainMenu>& type);
    void Awake() override;
    void OnDestroy() override;

    void OnClickPlay();
    void OnClickSettings();
    // "PARTIDAS": the finished matches.
    void OnClickPastMatches();
};

}  // namespace game
