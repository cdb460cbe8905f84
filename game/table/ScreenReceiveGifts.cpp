/*
 * Checks that the whole roster can pay a gift before the gift machine opens. Both buttons go
 * through CheckIfSomeoneHasntMoney with their own amount, which either names the first player
 * short of money in a popup or passes the amount on to ManagerGame. No money moves here.
 */
#include "game/table/ScreenReceiveGifts.h"

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "game/core/MyUtil.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/services/ManagerAudio.h"
#include "game/table/ManagerGame.h"

namespace game {

void ScreenReceiveGifts::Describe(engine::scene::ComponentType<ScreenReceiveGifts>& t) {
    t.Handler("OnClick1000", &ScreenReceiveGifts::OnClick1000).Handler("OnClick2000", &ScreenReceiveGifts::OnClick2000);
}

void ScreenReceiveGifts::OnClick1000() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    CheckIfSomeoneHasntMoney(GIFT_SMALL);
}

void ScreenReceiveGifts::OnClick2000() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    CheckIfSomeoneHasntMoney(GIFT_LARGE);
}

std::shared_ptr<Player> ScreenReceiveGifts::FirstWithout(std::int64_t amount) {
    for (const auto& player : MyUtil::players)
        if (player && player->money < amount) return player;
    return nullptr;
}

void ScreenReceiveGifts::CheckIfSomeoneHasntMoney(std::int64_t amount) {
    if (std::shared_ptr<Player> poor = FirstWithout(amount)) {
        ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
        ManagerPopup* popups = ManagerPopup::Instance;
        engine::scene::Node* node = popups ? ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupMessageOk)
                                           : nullptr;
        auto* popup = node ? node->GetComponentInChildren<PopupMessageTitleOk>() : nullptr;
        if (!popup) return;
        // The close action captures a handle instead of the raw pointer, so it does nothing if the
        // node is already gone when it runs.
        engine::scene::Handle<engine::scene::Node> shown(node);
        popup->ConfigurePopup(TEXT_NO_MONEY_TITLE, poor->name + TEXT_NO_MONEY, [shown] {
            if (engine::scene::Node* n = shown.Get()) n->Destroy();
        });
        return;
    }
    if (ManagerGame* table = ManagerGame::Instance) table->CreateMachineForGifts(amount);
}

}  // namespace game
