#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"

namespace game {

// The confirmation of a reset of life: the player's colour, name and balance, a yes/no question
// (step1) and, after yes, the confirmation (step2) with the balance back at the initial money and a
// fresh statement, and the match is saved. No (and the confirmation's button) leaves the screen
// through functionBack, once.
class ScreenResetLife : public engine::scene::Component {
    MAQ_COMPONENT(ScreenResetLife)
public:
    template <class T>
    using Handle = engine::scene::Handle<T>;
    using Text = engine::ui::Text;

    Handle<Text> textBalance;
    Handle<Text> textPlayerName;
    Handle<engine::ui::Image> spritePlayerColor;
    Handle<engine::scene::Node> step1;
    Handle<engine::scene::Node> step2;
    std::shared_ptr<Player> player;
    std::function<void()> functionBack;

    static void Describe(engine::scene::ComponentType<ScreenResetLife>& type);

    void Configure(std::shared_ptr<Player> newPlayer, std::function<void()> callback);
    // The first frame: the question shown, the confirmation hidden.
    void Start() override;

    // The balance becomes the initial money, the player's list holds one opening record; saved.
    void OnClickYes();
    void OnClickNo();

    bool HasReset() const { return hasReset; }

private:
    bool hasReset = false;
    bool hasLeft = false;
};

}  // namespace game
