/*
 * Runs a yes/no screen that puts one player's money back to the initial amount. Configure supplies
 * the shared player and the way out, and Start shows the question. Yes changes the player through
 * the ledger, hands the journal the replaced transactions, swaps the steps and saves. The flags
 * hasReset and hasLeft let each answer act once, and leaving also blocks a later yes.
 */
#include "game/machines/ScreenResetLife.h"

#include <utility>

#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"
#include "game/core/NodeHandles.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ManagerAudio.h"
#include "game/storage/ManagerStorage.h"

namespace game {

namespace {

// Falls back to the default constant while no storage manager exists, so a reset still has an
// amount.
std::int64_t InitialMoney() {
    return ManagerStorage::Instance ? ManagerStorage::Instance->GetInitialMoney()
                                    : ManagerStorage::DEFAULT_INITIAL_MONEY;
}

}  // namespace

void ScreenResetLife::Describe(engine::scene::ComponentType<ScreenResetLife>& t) {
    t.Field("textBalance", &ScreenResetLife::textBalance)
        .Field("textPlayerName", &ScreenResetLife::textPlayerName)
        .Field("spritePlayerColor", &ScreenResetLife::spritePlayerColor)
        .Field("step1", &ScreenResetLife::step1)
        .Field("step2", &ScreenResetLife::step2)
        .Handler("OnClickYes", &ScreenResetLife::OnClickYes)
        .Handler("OnClickNo", &ScreenResetLife::OnClickNo);
}

// The callback is stored before the null check, so a screen without a player can still be left,
// while yes does nothing.
void ScreenResetLife::Configure(std::shared_ptr<Player> newPlayer, std::function<void()> callback) {
    player = std::move(newPlayer);
    functionBack = std::move(callback);
    if (!player) return;
    if (auto* swatch = spritePlayerColor.Get()) swatch->color = player->pinColor;
    if (Text* name = textPlayerName.Get()) name->SetText(player->name);
    if (Text* balance = textBalance.Get()) balance->SetText("$ " + MyUtil::FormatTextMoney(player->money));
}

void ScreenResetLife::Start() {
    Show(step1, true);
    Show(step2, false);
}

void ScreenResetLife::OnClickYes() {
    // Once: a second tap, or one on a screen already leaving, changes nothing.
    if (hasReset || hasLeft || !player) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    hasReset = true;
    const std::int64_t initialMoney = InitialMoney();
    if (Text* balance = textBalance.Get()) balance->SetText("$ " + MyUtil::FormatTextMoney(initialMoney));
    // The id doubles as the index into the transaction lists: with 3 lists, ids 0 to 2 pass, while
    // -1 or 3 changes only the balance, with no ledger or journal call.
    if (player->id >= 0 && static_cast<std::size_t>(player->id) < MyUtil::transactions.size()) {
        // Copied by value before the reset, because a reference would show the journal the list as
        // it stands afterwards.
        const std::vector<Transaction> replaced = MyUtil::transactions[static_cast<std::size_t>(player->id)];
        Ledger::ResetLife(player, initialMoney);
        MatchJournal::RecordResetLife(*player, replaced);
    } else
        player->money = initialMoney;
    Show(step1, false);
    Show(step2, true);
    // Saved at once: a match closed right after the reset resumes with it.
    if (ManagerStorage::Instance) SaveFailureNotice::After(ManagerStorage::Instance->SaveGame(), nullptr);
}

// Does not look at hasReset, so it leaves from the question and from the confirmation alike.
void ScreenResetLife::OnClickNo() {
    if (hasLeft) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    hasLeft = true;
    // Calling a local copy keeps the callable alive even if the callback replaces functionBack or
    // destroys this screen.
    if (auto back = functionBack) back();
}

}  // namespace game
