/*
 * Reads the saved match when the popup starts and ends on one of two panels: the offer, with the
 * date and the players, or the damaged panel with a message. Yes loads the match and goes to the
 * game scene; no puts the save out of the way and goes to the choice of mode. A load that fails on
 * yes takes the same ShowDamaged path as a failed read in Start, so the panel can still change
 * after the offer was shown.
 */
#include "game/popups/PopupSavedGameFound.h"

#include <filesystem>

#include "engine/platform/Log.h"
#include "game/core/MyUtil.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ColorText.h"
#include "game/storage/ManagerStorage.h"

namespace game {

namespace {

// Must match the run of marks in TEXT_DAMAGED_KEPT exactly; a shorter run there would not be found
// and would reach the player as it is.
const std::string NAME_MARK = "###############";

// Only the first mark is replaced, and a text without one comes back unchanged.
std::string Replace(std::string text, const std::string& value) {
    if (auto at = text.find(NAME_MARK); at != std::string::npos) text.replace(at, NAME_MARK.size(), value);
    return text;
}

void GoTo(ManagerScene::SceneType scene) {
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(scene);
}

}  // namespace

void PopupSavedGameFound::Describe(engine::scene::ComponentType<PopupSavedGameFound>& type) {
    type.Field("playerColors", &PopupSavedGameFound::playerColors)
        .Field("names", &PopupSavedGameFound::names)
        .Field("balances", &PopupSavedGameFound::balances)
        .Field("textDate", &PopupSavedGameFound::textDate)
        .Field("panelOffer", &PopupSavedGameFound::panelOffer)
        .Field("panelDamaged", &PopupSavedGameFound::panelDamaged)
        .Field("textDamaged", &PopupSavedGameFound::textDamaged)
        .Handler("OnClickYes", &PopupSavedGameFound::OnClickYes)
        .Handler("OnClickNo", &PopupSavedGameFound::OnClickNo)
        .Handler("OnClickNewMatch", &PopupSavedGameFound::OnClickNewMatch)
        .Handler("OnClickClose", &PopupSavedGameFound::OnClickClose);
}

void PopupSavedGameFound::Start() {
    if (auto* n = panelDamaged.Get()) n->SetActive(false);
    // A missing storage service takes the same path as an unreadable file, with a failure built
    // here: the first text is for the player, the second for the log.
    if (!ManagerStorage::Instance)
        return ShowDamaged(
            ManagerStorage::Status::Failure("Não foi possível ler a partida salva.", "no storage service"));
    auto saved = ManagerStorage::Instance->GetSavedGameData();
    if (!saved) return ShowDamaged(saved.As<engine::platform::Done>());
    // The read succeeded but there is no saved match. ShowDamaged is not used because there is no
    // file to move aside and no error to log; `damaged` is still set, as the same panel is
    // showing.
    if (!saved.Value()) {
        damaged = true;
        if (auto* n = panelOffer.Get()) n->SetActive(false);
        if (auto* n = panelDamaged.Get()) n->SetActive(true);
        if (auto* text = textDamaged.Get()) text->SetText(TEXT_MISSING);
        return;
    }
    const SaveDataModel& model = *saved.Value();
    if (auto* text = textDate.Get()) text->SetText(Replace(MyUtil::TEXT_HAS_SAVED_GAME, model.date.ToShortString()));
    // The colour list sets the number of rows. Rows beyond the saved players stay visible with
    // TEXT_EMPTY_ROW for name and balance, and only their colour image is hidden.
    for (std::size_t i = 0; i < playerColors.size(); ++i) {
        const PlayerModel* player = i < model.players.size() ? &model.players[i] : nullptr;
        auto color = player ? ColorText::Parse(player->pinColor) : std::nullopt;
        if (auto* image = playerColors[i].Get()) {
            image->GetNode().SetActive(color.has_value());
            if (color) image->color = *color;
            // The number comes from the save, so it is checked to lie from 0 to below TOTAL before
            // the cast. Outside that range the row keeps its parsed colour but no symbol is asked
            // for.
            const bool known = player && player->pinColorEnum >= 0 &&
                               player->pinColorEnum < static_cast<std::int32_t>(MyUtil::ColorPinType::TOTAL);
            if (color && known)
                ColorSymbol::Show(image->GetNode(), static_cast<MyUtil::ColorPinType>(player->pinColorEnum));
        }
        if (i < names.size())
            if (auto* text = names[i].Get()) text->SetText(player ? player->name : TEXT_EMPTY_ROW);
        if (i < balances.size())
            if (auto* text = balances[i].Get())
                text->SetText(player ? "$ " + MyUtil::FormatTextMoney(player->money) : TEXT_EMPTY_ROW);
    }
}

void PopupSavedGameFound::OnClickYes() {
    if (!ManagerStorage::Instance) return;
    // The scene changes only after a successful load; a failure keeps the player here, on the
    // damaged panel.
    if (auto loaded = ManagerStorage::Instance->LoadGame(); !loaded) return ShowDamaged(loaded);
    GoTo(ManagerScene::SceneType::Game);
}

void PopupSavedGameFound::OnClickNo() {
    // Failures here are only logged: the player goes on to the new match whether the save was
    // moved, erased or neither.
    if (ManagerStorage::Instance)
        if (auto kept = ManagerStorage::Instance->SetAsideSavedGame(); !kept) {
            // Not even aside: the new match must not find it again.
            engine::platform::Log::Write(kept.Error());
            if (auto erased = ManagerStorage::Instance->EraseGameData(); !erased)
                engine::platform::Log::Write(erased.Error());
        }
    GoTo(ManagerScene::SceneType::ChooseGameMode);
}

void PopupSavedGameFound::OnClickNewMatch() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    GoTo(ManagerScene::SceneType::ChooseGameMode);
}

void PopupSavedGameFound::OnClickClose() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

void PopupSavedGameFound::ShowDamaged(const ManagerStorage::Status& unreadable) {
    damaged = true;
    engine::platform::Log::Write(unreadable.Error());
    std::string message = unreadable.Message();
    // The instance is tested again because Start also calls this when there is no storage service;
    // the message then ends with TEXT_DAMAGED_NOT_KEPT.
    auto moved = ManagerStorage::Instance ? ManagerStorage::Instance->QuarantineSavedGame()
                                          : ManagerStorage::Result<std::string>::Failure("no storage service");
    if (moved) {
        // The moved file's path is cut to its file name, so the player reads a name and not the
        // folders.
        message += Replace(TEXT_DAMAGED_KEPT, std::filesystem::path(moved.Value()).filename().string());
    } else {
        engine::platform::Log::Write(moved.Error());
        message += TEXT_DAMAGED_NOT_KEPT;
    }
    // The offer has to be hidden as well, since after a failed yes it is still on screen.
    if (auto* n = panelOffer.Get()) n->SetActive(false);
    if (auto* n = panelDamaged.Get()) n->SetActive(true);
    if (auto* text = textDamaged.Get()) text->SetText(message);
}

}  // namespace game
