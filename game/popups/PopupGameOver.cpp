/*
 * Shows the final ranking of a match and leads on to the main menu or to the story of the match.
 * Start plays a sound and calls Configure, which sorts the shared roster and then fills the
 * winner's area and the rows from it. The sorting and the row filling are borrowed from
 * PopupPlayerBalances.
 */
#include "game/popups/PopupGameOver.h"

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/popups/PopupMatchStory.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/story/StoryRecorder.h"

namespace game {

void PopupGameOver::Describe(engine::scene::ComponentType<PopupGameOver>& type) {
    type.Field("textTitle", &PopupGameOver::textTitle)
        .Field("iconPlayerWinnerColor", &PopupGameOver::iconPlayerWinnerColor)
        .Field("textPlayerWinnerBalance", &PopupGameOver::textPlayerWinnerBalance)
        .Field("playerColors", &PopupGameOver::playerColors)
        .Field("playerNames", &PopupGameOver::playerNames)
        .Field("playerBalances", &PopupGameOver::playerBalances)
        .Field("playerRows", &PopupGameOver::playerRows)
        .Handler("OnClickBackStart", &PopupGameOver::OnClickBackStart)
        .Handler("OnClickStory", &PopupGameOver::OnClickStory);
}

void PopupGameOver::Start() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    Configure();
}

void PopupGameOver::Configure() {
    // Ranking comes first because the winner is read below as the first entry of the sorted
    // roster.
    PopupPlayerBalances::RankPlayers();
    // With an empty roster the winner's texts and icon keep what the template gave them.
    if (!MyUtil::players.empty() && MyUtil::players.front()) {
        const Player& winner = *MyUtil::players.front();
        if (auto* title = textTitle.Get()) title->SetText(winner.name);
        if (auto* balance = textPlayerWinnerBalance.Get()) balance->SetText(Ledger::BalanceText(winner));
        ColorSymbol::Paint(iconPlayerWinnerColor.Get(), winner);
    }
    PopupPlayerBalances::ShowRanking(playerColors, playerNames, playerBalances, playerRows);
}

void PopupGameOver::OnClickBackStart() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // Without a scene manager the tap only makes its sound.
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::MainMenu);
}

}  // namespace game

namespace game {

void PopupGameOver::OnClickStory() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    // The match finished last; one opened from a gallery without a finish tells the running match's.
    const std::optional<MatchStory>& story = StoryRecorder::Last();
    // The story may be a temporary here; that is enough, as PopupMatchStory::Show copies it into
    // the popup.
    PopupMatchStory::Open(story ? *story : StoryRecorder::OfRunningMatch());
}

}  // namespace game
