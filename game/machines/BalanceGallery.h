#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/core/Player.h"

namespace game {

// A showcase of the balance and reset-of-life screens for looking at them outside a match: it seats a
// small roster with a ledger of every kind of record when there is none, and opens one screen at a
// time under `holder`: the balance machine, a statement (each press shows the next player), the
// reset-of-life machine (a player identified on it opens his confirmation) or the confirmation.
class BalanceGallery : public engine::scene::Component {
    MAQ_COMPONENT(BalanceGallery)
public:
    engine::scene::TemplateRef balanceMachineTemplate;
    engine::scene::TemplateRef statementTemplate;
    engine::scene::TemplateRef resetLifeMachineTemplate;
    engine::scene::TemplateRef resetLifeTemplate;
    engine::scene::Handle<engine::scene::Node> holder;
    bool withCards = false;

    static void Describe(engine::scene::ComponentType<BalanceGallery>& type);
    void Start() override;

    void OnClickCardMode();
    void OnClickColourMode();
    void OnClickBalanceMachine();
    void OnClickStatement();
    void OnClickResetLifeMachine();
    void OnClickResetLife();

private:
    enum class Shown { BalanceMachine, Statement, ResetLifeMachine, ResetLife };

    engine::scene::Node* Open(const engine::scene::TemplateRef& screenTemplate, Shown what);
    void OpenStatement(const std::shared_ptr<Player>& player);
    void OpenResetLife(const std::shared_ptr<Player>& player);
    void Reopen();
    std::shared_ptr<Player> NextPlayer();

    engine::scene::Handle<engine::scene::Node> screen;
    Shown shown = Shown::BalanceMachine;
    std::shared_ptr<Player> lastPlayer;
    std::size_t nextPlayer = 0;
};

}  // namespace game
