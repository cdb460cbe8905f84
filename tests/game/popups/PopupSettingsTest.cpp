/*
 * Exercises the settings popup: which buttons a scene enables, the stored sound and symbol
 * switches, and the restart and finish actions that ask for confirmation. Tests set the scene
 * before opening the popup, because its buttons depend on it. A confirmed action changes the match
 * in MyUtil, then the save file, then requests a scene, and a failed save puts a notice before
 * that last step. State is checked both in memory and through Storage(), often with the popup
 * closed and opened again, to show that it was kept.
 */
#include <filesystem>

#include "game/popups/PopupMessageTitle.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/popups/PopupSettings.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ColorSymbol.h"
#include "tests/game/popups/ResultPopupsFixture.h"

using game::ManagerScene;
using game::MyUtil;
using game::PopupSettings;
using Scene = ManagerScene::SceneType;
using TransactionType = game::Transaction::TransactionType;

namespace {

class PopupSettingsTest : public ResultPopupsFixture {
protected:
    PopupSettings& OpenSettings() { return Open<PopupSettings>(game::ManagerPopup::Instance->templatePopupSettings); }
    // An unset handle counts as not visible instead of being dereferenced.
    static bool Visible(const engine::scene::Handle<Node>& n) { return n && n->ActiveInHierarchy(); }

    // A match in the Game scene: balances moved away from the initial money, a few records, a saved file.
    void MatchInProgress() {
        InScene(Scene::Game);
        Storage().SetInitialMoney(15000);
        Roster({15000, 15000, 15000});
        auto& ana = MyUtil::players[0];
        auto& bruno = MyUtil::players[1];
        // Ana goes to 11000 and Bruno to 19000. The balances are changed by hand because
        // RecordTransfer only writes the records; a later test still finds Ana at 11000.
        ana->money -= 4000;
        bruno->money += 4000;
        game::Ledger::RecordTransfer(ana, bruno, 4000);
        ASSERT_TRUE(Storage().SaveGame());
    }
};

TEST_F(PopupSettingsTest, ButtonsFollowTheScene) {
    struct Case {
        Scene scene;
        bool restart;
        bool finish;
    };
    // Restart needs a match being played, so only Game enables it. Finish is enabled in every
    // listed scene except Intro and MainMenu.
    const Case cases[] = {
        {Scene::Intro, false, false},
        {Scene::MainMenu, false, false},
        {Scene::ChooseCardMode, false, true},
        {Scene::ChooseGameMode, false, true},
        {Scene::RegisterPlayers, false, true},
        {Scene::ChangeValue, false, true},
        {Scene::Game, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ManagerScene::SceneName(c.scene));
        // The log is emptied for each case so that the scene name found below was written by this
        // opening.
        engine::platform::Log::Clear();
        InScene(c.scene);
        PopupSettings& popup = OpenSettings();
        EXPECT_TRUE(engine::platform::Log::Contains(ManagerScene::SceneName(c.scene)));
        EXPECT_EQ(popup.buttonRestartGame->interactable, c.restart);
        EXPECT_EQ(popup.buttonFinishGame->interactable, c.finish);
        // A disabled button is also dimmed, icon and label alike, to an alpha of 0.3.
        EXPECT_FLOAT_EQ(popup.spriteRestartGame->color.a, c.restart ? 1.0f : 0.3f);
        EXPECT_FLOAT_EQ(popup.textRestartGame->color.a, c.restart ? 1.0f : 0.3f);
        EXPECT_FLOAT_EQ(popup.spriteFinishGame->color.a, c.finish ? 1.0f : 0.3f);
        EXPECT_FLOAT_EQ(popup.textFinishGame->color.a, c.finish ? 1.0f : 0.3f);
        // A disabled button ignores taps: no confirmation opens.
        EXPECT_EQ(Press(popup.GetNode(), "PopupSettings.OnClickFinishGame"), c.finish);
        EXPECT_EQ(Shown<game::PopupMessageTitle>() != nullptr, c.finish);
        // The confirmation is a popup of its own, so it has to be destroyed besides the settings
        // or the next case would find it.
        if (auto* confirmation = Shown<game::PopupMessageTitle>()) confirmation->GetNode().Destroy();
        popup.GetNode().Destroy();
        Frame();
    }
}

TEST_F(PopupSettingsTest, OpeningBeforeTheFirstSceneRaises) {
    // TOTAL stands for no scene having been entered. The popup is instantiated outside the
    // EXPECT_THROW, which shows that the error comes from the following frame and not from the
    // creation.
    InScene(Scene::TOTAL);
    game::ManagerPopup::InstantiatePopupCanvas(game::ManagerPopup::Instance->templatePopupSettings);
    EXPECT_THROW(Frame(), std::runtime_error);
}

TEST_F(PopupSettingsTest, MuteTogglesIsStoredAndShownOnReopening) {
    InScene(Scene::MainMenu);
    PopupSettings& popup = OpenSettings();
    // Of each button's Up and Down pictures just one is visible. With sound on, On is drawn
    // pressed and Off raised; muting swaps both pairs.
    EXPECT_TRUE(Visible(popup.buttonSoundOnDown));
    EXPECT_TRUE(Visible(popup.buttonSoundOffUp));
    EXPECT_FALSE(Visible(popup.buttonSoundOnUp));
    EXPECT_FALSE(Visible(popup.buttonSoundOffDown));

    // Earlier calls are cleared so that the empty effect list below speaks of this tap alone:
    // muting makes no click.
    device.ClearCalls();
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickSoundOff"));
    EXPECT_TRUE(game::ManagerAudio::Instance->GetMute());
    EXPECT_EQ(Storage().GetMute(), 1);
    EXPECT_TRUE(Effects().empty());
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickClose"));
    Frame();

    // A new popup has to take the muted state from what was kept, not from the buttons of the
    // closed one.
    PopupSettings& again = OpenSettings();
    EXPECT_TRUE(Visible(again.buttonSoundOnUp));
    EXPECT_TRUE(Visible(again.buttonSoundOffDown));
    EXPECT_FALSE(Visible(again.buttonSoundOnDown));
    EXPECT_FALSE(Visible(again.buttonSoundOffUp));

    // The click of sound-on plays while still muted.
    device.ClearCalls();
    ASSERT_TRUE(Press(again.GetNode(), "PopupSettings.OnClickSoundOn"));
    auto plays = device.PlaysOn(game::ManagerAudio::SOUND_EFFECTS_CHANNEL);
    // Exactly one click at volume 0 proves the order: the sound is started first and the mute
    // lifted afterwards.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(device.ClipName(plays[0].clip), "Click1");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
    EXPECT_FALSE(game::ManagerAudio::Instance->GetMute());
    EXPECT_EQ(Storage().GetMute(), 0);
    EXPECT_TRUE(Visible(again.buttonSoundOnDown));
    EXPECT_TRUE(Visible(again.buttonSoundOffUp));
}

// "Símbolos nas cores" starts on, a tap on its toggle stores ColorSymbols 0 and draws it off, and the
// popup opened again shows what is stored.
TEST_F(PopupSettingsTest, SymbolsToggleIsStoredAndShownOnReopening) {
    InScene(Scene::MainMenu);
    PopupSettings& popup = OpenSettings();
    ASSERT_TRUE(popup.toggleSymbols);
    EXPECT_TRUE(popup.toggleSymbols->isOn);
    EXPECT_EQ(Storage().GetColorSymbols(), 1);
    // The popup is a parameter because the test looks at two of them. The sprite is read from the
    // Image on the toggle's own node.
    auto track = [](PopupSettings& p) { return p.toggleSymbols->GetNode().GetComponent<engine::ui::Image>()->sprite; };
    EXPECT_EQ(track(popup), "toggle_bg_on");

    ASSERT_TRUE(popup.toggleSymbols->Press());
    EXPECT_FALSE(popup.toggleSymbols->isOn);
    EXPECT_EQ(Storage().GetColorSymbols(), 0);
    // The code that draws the symbols must agree with the stored value at once, without a restart.
    EXPECT_FALSE(game::ColorSymbol::Enabled());
    EXPECT_EQ(track(popup), "toggle_bg_off");
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickClose"));
    Frame();

    PopupSettings& again = OpenSettings();
    EXPECT_FALSE(again.toggleSymbols->isOn);
    EXPECT_EQ(track(again), "toggle_bg_off");
    ASSERT_TRUE(again.toggleSymbols->Press());
    EXPECT_EQ(Storage().GetColorSymbols(), 1);
    EXPECT_TRUE(game::ColorSymbol::Enabled());
}

TEST_F(PopupSettingsTest, RestartAsksFirstThenResetsBalancesLedgerAndFile) {
    MatchInProgress();
    // Ids are noted beforehand because a restart must keep the same players and reset only their
    // money and records.
    std::vector<int> ids;
    for (auto& p : MyUtil::players) ids.push_back(p->id);
    PopupSettings& popup = OpenSettings();

    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickRestartGame"));
    auto* confirmation = Shown<game::PopupMessageTitle>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(TextOf(confirmation->textTitle), "REINICIAR O JOGO?");
    EXPECT_EQ(TextOf(confirmation->textDescription), "Uma nova partida com os mesmos jogadores será iniciada!");
    // No must leave everything as it was: Ana still has 11000 and no scene is requested. The
    // settings popup stays open and is used again below.
    ASSERT_TRUE(Press(confirmation->GetNode(), "PopupMessageTitle.OnClickNo"));
    Frame();
    EXPECT_EQ(Shown<game::PopupMessageTitle>(), nullptr);
    EXPECT_EQ(MyUtil::players[0]->money, 11000);
    EXPECT_TRUE(scenes.empty());

    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickRestartGame"));
    ASSERT_TRUE(Press(Shown<game::PopupMessageTitle>()->GetNode(), "PopupMessageTitle.OnClickYes"));
    Frame();
    EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
    ASSERT_EQ(MyUtil::players.size(), 3u);
    // Three players give four lists, and the one at index 0 stays empty.
    ASSERT_EQ(MyUtil::transactions.size(), 4u);
    EXPECT_TRUE(MyUtil::transactions[0].empty());
    for (std::size_t i = 0; i < MyUtil::players.size(); ++i) {
        auto& player = MyUtil::players[i];
        EXPECT_EQ(player->id, ids[i]);
        EXPECT_EQ(player->money, 15000);
        auto rows = game::Ledger::Statement(*player);
        // The transfer of 4000 is gone from the statement, which now holds just the opening
        // balance.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].operation, "Saldo inicial:");
        EXPECT_EQ(rows[0].value, "+15.000");
    }
    auto saved = Storage().GetSavedGameData();
    // Two checks are needed: the read must succeed, and it must also have yielded a match.
    ASSERT_TRUE(saved && saved.Value());
    for (auto& model : saved.Value()->players) EXPECT_EQ(model.money, 15000);
    // One record in the first player's list shows that the file was written after the reset, since
    // the earlier save also held the transfer.
    EXPECT_EQ(saved.Value()->transactions[1].size(), 1u);
}

TEST_F(PopupSettingsTest, FailedSaveOnRestartIsToldAndPlayGoesOn) {
    MatchInProgress();
    // The folder goes only now because MatchInProgress needs it for its own save.
    std::filesystem::remove_all(folder);  // the data folder is gone
    PopupSettings& popup = OpenSettings();
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickRestartGame"));
    ASSERT_TRUE(Press(Shown<game::PopupMessageTitle>()->GetNode(), "PopupMessageTitle.OnClickYes"));
    Frame();
    auto* notice = Shown<game::PopupMessageTitleOk>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TextOf(notice->textTitle), game::SaveFailureNotice::TEXT_TITLE);
    EXPECT_NE(TextOf(notice->textDescription).find("Não foi possível salvar a partida"), std::string::npos);
    // No opening parenthesis may appear, so technical detail stays out of what the player reads.
    EXPECT_EQ(TextOf(notice->textDescription).find('('), std::string::npos);
    // The scene change waits until the notice is answered; the OK below sets it going.
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(MyUtil::players[0]->money, 15000);  // restarted in memory

    ASSERT_TRUE(Press(notice->GetNode(), "PopupMessageTitleOk.OnClickOk"));
    Frame();
    EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
}

TEST_F(PopupSettingsTest, FinishAsksFirstThenErasesTheMatchAndGoesToTheMenu) {
    // Finishing is tried from a setup scene to show that it does not need the Game scene.
    InScene(Scene::ChangeValue);
    Roster({10000, 10000});
    ASSERT_TRUE(Storage().SaveGame());
    PopupSettings& popup = OpenSettings();

    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickFinishGame"));
    auto* confirmation = Shown<game::PopupMessageTitle>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(TextOf(confirmation->textTitle), "ENCERRAR JOGO?");
    EXPECT_EQ(TextOf(confirmation->textDescription),
              "Todas as informações dos jogadores desta partida serão apagadas!");
    ASSERT_TRUE(Press(confirmation->GetNode(), "PopupMessageTitle.OnClickNo"));
    Frame();
    // Declining must leave the saved match on disk; only Yes erases it.
    EXPECT_TRUE(Storage().HasSavedGame());

    ASSERT_TRUE(Press(popup.GetNode(), "PopupSettings.OnClickFinishGame"));
    ASSERT_TRUE(Press(Shown<game::PopupMessageTitle>()->GetNode(), "PopupMessageTitle.OnClickYes"));
    Frame();
    EXPECT_FALSE(Storage().HasSavedGame());
    EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
    // The manager's current scene must change too, besides the recorded request, since the
    // settings buttons depend on it.
    EXPECT_EQ(ManagerScene::Instance->actualScene, Scene::MainMenu);
}

TEST_F(PopupSettingsTest, HelpAndCreditsOpenAboveTheSettings) {
    InScene(Scene::Game);
    PopupSettings& popup = OpenSettings();
    const struct {
        const char* handler;
        // The names do not match for the first entry: the handler called OnClickChangeInitialValue
        // opens Help.
        const char* opened;
    } cases[] = {{"PopupSettings.OnClickChangeInitialValue", "Help"}, {"PopupSettings.OnClickCredits", "Credits"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.handler);
        // Clearing for each case makes the expected list exactly one "Popup" sound.
        device.ClearCalls();
        ASSERT_TRUE(Press(popup.GetNode(), c.handler));
        // The last child of the layer is the one on top. Help is not closed before the second
        // case, so Credits must land above it as well.
        Node* layer = tree->SceneRoot().FindDeep("CanvasPopup");
        EXPECT_EQ(layer->Child(layer->ChildCount() - 1)->name, c.opened);
        EXPECT_EQ(Effects(), std::vector<std::string>{"Popup"});
        EXPECT_TRUE(popup.GetNode().ActiveInHierarchy());
    }
}

}  // namespace
