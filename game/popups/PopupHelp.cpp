/*
 * Shows a title and a message until the close button destroys the node; opening it without
 * Configure leaves the template's texts in place.
 */
#include "game/popups/PopupHelp.h"

#include "game/services/ManagerAudio.h"

namespace game {

void PopupHelp::Describe(engine::scene::ComponentType<PopupHelp>& type) {
    type.Field("textTitle", &PopupHelp::textTitle)
        .Field("textMessage", &PopupHelp::textMessage)
        .Handler("OnClickClose", &PopupHelp::OnClickClose);
}

void PopupHelp::Configure(const std::string& title, const std::string& message) {
    // Both texts are replaced as given, so an empty string blanks the template's text.
    if (auto* text = textTitle.Get()) text->SetText(title);
    if (auto* text = textMessage.Get()) text->SetText(message);
}

void PopupHelp::OnClickClose() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

}  // namespace game
