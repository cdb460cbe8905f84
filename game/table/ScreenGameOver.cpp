/*
 * Runs the end of a match: Start pairs the rows with the roster by position, and the finish button
 * closes the match. That button works in a fixed order: record the story, erase the saved game,
 * open the ranking popup, then report at most one failure. A failed step does not stop the later
 * ones.
 */
#include "game/table/ScreenGameOver.h"

#include "engine/platform/Log.h"
#include "game/core/MyUtil.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/services/ManagerAudio.h"
#include "game/storage/ManagerStorage.h"
#include "game/story/StoryRecorder.h"

namespace game {

using engine::scene::Node;

void ScreenGameOver::Describe(engine::scene::ComponentType<ScreenGameOver>& type) {
    type.Field("playerFinalBalance", &ScreenGameOver::playerFinalBalance)
        .Handler("OnClickFinishGame", &ScreenGameOver::OnClickFinishGame);
}

void ScreenGameOver::Start() {
    for (std::size_t i = 0; i < playerFinalBalance.size(); ++i) {
        PlayerFinalBalance* row = playerFinalBalance[i].Get();
        // An empty slot is skipped without shifting the others, so row i still belongs to player
        // i.
        if (!row) continue;
        if (i < MyUtil::players.size())
            row->Configure(MyUtil::players[i], static_cast<std::int32_t>(i));
        else
            row->GetNode().Destroy();
    }
}

// Start only marks surplus rows for destruction, so a handle may still reach one; the IsDestroying
// test keeps callers from getting it.
PlayerFinalBalance* ScreenGameOver::Row(std::int32_t indice) const {
    if (indice < 0 || static_cast<std::size_t>(indice) >= playerFinalBalance.size()) return nullptr;
    PlayerFinalBalance* row = playerFinalBalance[static_cast<std::size_t>(indice)].Get();
    return row && !row->GetNode().IsDestroying() ? row : nullptr;
}

void ScreenGameOver::OnClickFinishGame() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    // This return also keeps a repeated tap from recording the story and erasing the save again;
    // only the sound repeats.
    if (Node* open = popupGameOver.Get(); open && !open->IsDestroying()) return;
    // The story is taken while the match is whole, then kept with the past matches.
    engine::platform::Status stored = StoryRecorder::Finish();
    // The failure is logged here and the erase still goes ahead; `stored` is kept for the message
    // below.
    if (!stored) engine::platform::Log::Write(stored.Error());
    // A missing storage service is turned into a failed status, so the player is told just as when
    // the erase itself fails.
    engine::platform::Status erased = ManagerStorage::Instance
                                          ? ManagerStorage::Instance->EraseGameData()
                                          : engine::platform::Status::Failure(
                                                "Não foi possível apagar a partida salva. (no storage service)");
    ManagerPopup* popups = ManagerPopup::Instance;
    if (popups) popupGameOver = ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupGameOver);
    // The erase failure takes precedence when both steps fail; the history failure then appears
    // only in the log.
    if (!erased)
        TellEraseFailure(erased);
    else if (!stored)
        TellHistoryFailure(stored);
}

void ScreenGameOver::TellHistoryFailure(const engine::platform::Status& stored) {
    TellFailure(TEXT_HISTORY_FAILED_TITLE, stored.Message() + TEXT_HISTORY_FAILED_NEXT);
}

void ScreenGameOver::TellEraseFailure(const engine::platform::Status& erased) {
    engine::platform::Log::Write(erased.Error());
    TellFailure(TEXT_ERASE_FAILED_TITLE, erased.Message() + TEXT_ERASE_FAILED_NEXT);
}

void ScreenGameOver::TellFailure(const std::string& title, const std::string& message) {
    ManagerPopup* popups = ManagerPopup::Instance;
    Node* node = popups ? ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupMessageOk) : nullptr;
    auto* popup = node ? node->GetComponentInChildren<PopupMessageTitleOk>() : nullptr;
    if (!popup) {
        // Without its popup component the node would have no OK action to close it, so it is
        // removed at once.
        if (node) node->Destroy();
        return;
    }
    // The callback holds a handle instead of the raw pointer because the node may already be gone
    // when it runs; Get then gives null and nothing happens.
    Handle<Node> shown(node);
    popup->ConfigurePopup(title, message, [shown] {
        if (Node* n = shown.Get()) n->Destroy();
    });
}

}  // namespace game
