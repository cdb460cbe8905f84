#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The registration of the players, one registration machine at a time, and the opening of the match.
class ConfigRegisterPlayers : public engine::scene::Component {
    MAQ_COMPONENT(ConfigRegisterPlayers)
public:
    using Node = engine::scene::Node;

    static ConfigRegisterPlayers* Instance;
    // The machine's place among the canvas' children.
    static constexpr int MACHINE_SIBLING_INDEX = 1;

    engine::scene::Handle<Node> popupNewPlayer;
    engine::scene::Handle<Node> buttonBack;
    std::function<void()> actionOnBack;
    engine::scene::TemplateRef templateNewPlayer;
    engine::scene::Handle<Node> canvas;

    static void Describe(engine::scene::ComponentType<ConfigRegisterPlayers>& type);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickBack();
    void OnClickSettings();

    void AddPlayer(const std::string& name, float r, float g, float b, float a, float rDisabled, float gDisabled,
                   float bDisabled, float aDisabled, std::int32_t pinColorEnum);
    void NextPlayer();
    // Opens the ledger with every player's initial money, saves, and goes on to the initial amount.
    void StartGame();
    void SetActionOnBack(std::function<void()> action) { actionOnBack = std::move(action); }

private:
    void CreateMachine();
};

}  // namespace game
