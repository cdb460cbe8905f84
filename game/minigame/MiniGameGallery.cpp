/*
 * Runs the coin game without a match. Open builds a new screen from the template, and a delayed
 * step then gives it the salary and a callback that writes the delivered amount. While `catching`
 * is on, Update plays the part of the player at a fixed pace. The delayed step and the callback
 * reach the gallery and the game through handles, so they do nothing once their target is gone.
 */
#include "game/minigame/MiniGameGallery.h"

#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "game/core/MyUtil.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/minigame/ManagerMiniGame.h"

namespace game {

void MiniGameGallery::Describe(engine::scene::ComponentType<MiniGameGallery>& type) {
    type.Field("gameTemplate", &MiniGameGallery::gameTemplate)
        .Field("holder", &MiniGameGallery::holder)
        .Field("textDelivered", &MiniGameGallery::textDelivered)
        .Field("textCatching", &MiniGameGallery::textCatching)
        .Field("salary", &MiniGameGallery::salary)
        .Handler("OnClickRestart", &MiniGameGallery::OnClickRestart)
        .Handler("OnClickCatchCoins", &MiniGameGallery::OnClickCatchCoins);
}

void MiniGameGallery::Start() {
    ShowCatching();
    Open();
}

void MiniGameGallery::Update() {
    if (!catching) return;
    sinceCatch += engine::time::Clock::Main().DeltaTime();
    if (sinceCatch < CATCH_SECONDS) return;
    // Set to zero instead of reduced by the interval, so one long frame leads to one catch and not
    // to several in a row.
    sinceCatch = 0.0f;
    CatchCoins();
}

void MiniGameGallery::OnClickRestart() { Open(); }

void MiniGameGallery::OnClickCatchCoins() {
    catching = !catching;
    // Restarting the count puts the first catch a full interval after the hand is lent.
    sinceCatch = 0.0f;
    ShowCatching();
}

void MiniGameGallery::Open() {
    if (auto* old = screen.Get()) old->Destroy();
    // Cleared at once so that CatchCoins cannot reach the old screen, even when no new one can be
    // made below.
    screen = {};
    if (auto* text = textDelivered.Get()) text->SetText(TEXT_WAITING);
    engine::scene::Node* parentNode = holder.Get();
    if (!parentNode || !gameTemplate) return;
    engine::scene::Node& created = parentNode->AddChild(gameTemplate.prototype->Clone());
    screen = engine::scene::Handle<engine::scene::Node>(&created);
    auto* game = created.GetComponent<ManagerMiniGame>();
    if (!game) return;
    engine::scene::Handle<MiniGameGallery> self(this);
    engine::scene::Handle<ManagerMiniGame> gameHandle(game);
    // As the table does: the game starts once its screen has had its first frame.
    StartRoutine(engine::time::MakeDelay(0.0f, [self, gameHandle] {
        MiniGameGallery* gallery = self.Get();
        ManagerMiniGame* started = gameHandle.Get();
        if (!gallery || !started) return;
        started->InitGame(
            [self](std::int64_t amount) {
                MiniGameGallery* owner = self.Get();
                if (!owner) return;
                // Counts over restarts too, as Open does not reset it.
                ++owner->deliveries;
                if (auto* text = owner->textDelivered.Get())
                    text->SetText("Recebido: $ " + MyUtil::FormatTextMoney(amount) + " (" +
                                  std::to_string(owner->deliveries) + "º)");
            },
            gallery->salary);
    }));
}

void MiniGameGallery::CatchCoins() {
    engine::scene::Node* shown = screen.Get();
    if (!shown) return;
    auto* game = shown->GetComponent<ManagerMiniGame>();
    if (!game || game->finish) return;  // the hand rests once the time is up
    // The items are gathered first and caught afterwards, so the walk through the tree is over
    // before a catch takes one away. Bad items, whose value is not above zero, are left alone.
    std::vector<ItemMiniGame*> items;
    shown->GetComponentsInChildren(items);
    for (ItemMiniGame* item : items)
        if (item->coins > 0) item->Catch();
}

void MiniGameGallery::ShowCatching() {
    if (auto* text = textCatching.Get()) text->SetText(catching ? TEXT_CATCH_ON : TEXT_CATCH_OFF);
}

}  // namespace game
