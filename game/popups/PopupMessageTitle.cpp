/*
 * Asks a question and hands the answer to one of two callbacks without closing itself.
 * ConfigurePopup may be called repeatedly on the same popup: it replaces texts and callbacks and
 * places the message according to whether there is a title.
 */
#include "game/popups/PopupMessageTitle.h"

#include <utility>

#include "engine/scene/Node.h"
#include "game/services/ManagerAudio.h"

namespace game {

void PopupMessageTitle::Describe(engine::scene::ComponentType<PopupMessageTitle>& type) {
    type.Field("textTitle", &PopupMessageTitle::textTitle)
        .Field("textDescription", &PopupMessageTitle::textDescription)
        .Field("header", &PopupMessageTitle::header)
        .Handler("OnClickYes", &PopupMessageTitle::OnClickYes)
        .Handler("OnClickNo", &PopupMessageTitle::OnClickNo);
}

void PopupMessageTitle::ConfigurePopup(const std::string& title, const std::string& message,
                                       std::function<void()> funcYes, std::function<void()> funcNo) {
    if (auto* text = textTitle.Get()) text->SetText(title);
    if (auto* text = textDescription.Get()) text->SetText(message);
    if (auto* band = header.Get()) {
        band->SetActive(!title.empty());
        if (auto* text = textDescription.Get()) {
            engine::scene::Node& line = text->GetNode();
            // The resting height is read only once, before the first move, so lifts never add up.
            // With a rest of 10, an untitled message stands at 60, stays at 60 if configured
            // untitled again, and returns to 10 when a title comes.
            if (!hasMessageRestY) messageRestY = line.position.y;
            hasMessageRestY = true;
            line.position.y = messageRestY + (title.empty() ? MESSAGE_LIFT_WITHOUT_TITLE : 0.0f);
        }
    }
    functionButtonYes = std::move(funcYes);
    // An empty callback leaves its button with the sound alone, and the popup stays open.
    functionButtonNo = std::move(funcNo);
}

void PopupMessageTitle::OnClickYes() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    // A copy: the callback may configure this popup again.
    if (auto call = functionButtonYes) call();
}

void PopupMessageTitle::OnClickNo() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    if (auto call = functionButtonNo) call();
}

}  // namespace game
