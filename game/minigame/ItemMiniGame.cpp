/*
 * Gives an item a limited life that ends in a catch or by itself. A press pays its coins to the
 * running game and destroys it; otherwise the routine begun in Start steps through DestroyAfter,
 * where lifeStep keeps the position, a returned number is the wait in seconds and nullopt ends the
 * routine.
 */
#include "game/minigame/ItemMiniGame.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "engine/time/Routine.h"
#include "engine/ui/Animator.h"
#include "game/minigame/ManagerMiniGame.h"

namespace game {

void ItemMiniGame::Describe(engine::scene::ComponentType<ItemMiniGame>& t) {
    t.Field("coins", &ItemMiniGame::coins)
        .Field("maxTimeToDestroy", &ItemMiniGame::maxTimeToDestroy)
        .Field("minTimeToDestroy", &ItemMiniGame::minTimeToDestroy);
}

void ItemMiniGame::Start() {
    StartRoutine(std::make_unique<engine::time::FunctionRoutine>([this] { return DestroyAfter(); }));
}

void ItemMiniGame::OnPointerDown(const engine::input::PointerEvent&) { Catch(); }

bool ItemMiniGame::Catch() {
    // The flag stops a second press from paying twice; the node test refuses an item whose time
    // has already run out.
    if (caught || GetNode().IsDestroying()) return false;
    caught = true;
    if (ManagerMiniGame* game = ManagerMiniGame::instance) {
        game->ReciveCoins(coins);
        game->RemoveItem(GetNode());
    }
    GetNode().Destroy();
    return true;
}

std::optional<float> ItemMiniGame::DestroyAfter() {
    engine::ui::Animator* animator = GetNode().GetComponentInChildren<engine::ui::Animator>();
    switch (lifeStep++) {
        case 0: {
            const float life = engine::platform::Random::Main().Range(minTimeToDestroy, maxTimeToDestroy);
            const engine::ui::AnimationClip* vanish = animator ? animator->FindClip(VANISH_CLIP) : nullptr;
            // The clip is part of the life, not added to it: a life of 5 with a clip of 1 waits 4,
            // then plays for 1. A clip of 8 is cut to 5, so it starts without a wait.
            vanishSeconds = vanish ? std::clamp(vanish->Length(), 0.0f, std::max(life, 0.0f)) : 0.0f;
            return std::max(life, 0.0f) - vanishSeconds;
        }
        case 1:
            if (vanishSeconds > 0.0f && animator) {
                animator->Play(VANISH_CLIP);
                return vanishSeconds;
            }
            [[fallthrough]];
        default: GetNode().Destroy(); return std::nullopt;
    }
}

}  // namespace game
