/*
 * Fills in the version text on start and destroys its own node when closed.
 */
#include "game/popups/PopupCredits.h"

#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"

namespace game {

void PopupCredits::Describe(engine::scene::ComponentType<PopupCredits>& type) {
    type.Field("textVersion1", &PopupCredits::textVersion1).Handler("OnClickClose", &PopupCredits::OnClickClose);
}

void PopupCredits::Start() {
    if (auto* text = textVersion1.Get()) text->SetText(MyUtil::GAME_VERSION);
}

void PopupCredits::OnClickClose() {
    // A second click while the node is being destroyed would otherwise play the sound again.
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

}  // namespace game
