#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The choice of the initial amount: the default 10000 or a typed amount.
class ConfigChangeValue : public engine::scene::Component {
    MAQ_COMPONENT(ConfigChangeValue)
public:
    static ConfigChangeValue* Instance;
    static constexpr std::int64_t DEFAULT_INITIAL_MONEY = 10000;

    static void Describe(engine::scene::ComponentType<ConfigChangeValue>& type);
    void Awake() override;
    void OnDestroy() override;

    void OnClickContinue();
    void OnClickChangeValue();
    void OnClickSettings();
};

}  // namespace game
