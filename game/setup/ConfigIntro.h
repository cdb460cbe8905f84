#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The intro scene: starts the music and hands over to the main menu on its first frame.
class ConfigIntro : public engine::scene::Component {
    MAQ_COMPONENT(ConfigIntro)
public:
    static ConfigIntro* Instance;

    std::string SceneToGo;

    static void Describe(engine::scene::ComponentType<ConfigIntro>& type);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
