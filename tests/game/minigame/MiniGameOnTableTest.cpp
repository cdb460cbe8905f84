/*
 * Runs the coin game inside the live game table and checks what it does to the table around it.
 * Each test starts a match from the start popup, lets the table settle, clones the popup manager's
 * screen template under the strip, passes a frame and only then calls InitGame with a callback
 * that records delivery. The tests then end the game differently: by Confirm after the time is up,
 * by destroying its screen, or by loading another scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Transform2D.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/minigame/ManagerMiniGame.h"
#include "game/popups/ManagerPopup.h"
#include "tests/game/table/TableRig.h"

using engine::scene::Node;
using game::ManagerMiniGame;

namespace {

// Taps the centre of a node with a real finger.
void Tap(table_test::TableRig& rig, const Node& node) {
    // The local origin goes through the world transform, so the tap follows the offsets of the
    // strip and the screen.
    rig.app.Tap(engine::scene::WorldTransform(node).Apply({0.0f, 0.0f}));
}

}  // namespace

// The game screen as the table places it: from the popup manager's template, on the strip at step 3's
// position, the strip moved there. Playing hides the table's listed parts; Confirm shows them again.
TEST(MiniGameOnTableTest, PlayHidesTheTablePartsAndConfirmShowsThemAgain) {
    table_test::TableRig rig(false);
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.Settle();
    ASSERT_NE(game::ManagerPopup::Instance, nullptr);
    const auto& screenTemplate = game::ManagerPopup::Instance->TemplateMiniGame;
    ASSERT_TRUE(screenTemplate);
    Node* strip = rig.Find("Table/Strip");
    ASSERT_NE(strip, nullptr);
    Node& screen = strip->AddChild(screenTemplate.prototype->Clone());
    screen.position = game::ManagerGame::POS_POPUP_STEP_3;
    strip->position = game::ManagerGame::POS_MAIN_3;
    rig.Frame();

    std::vector<std::int64_t> delivered;
    auto* minigame = screen.GetComponent<ManagerMiniGame>();
    ASSERT_NE(minigame, nullptr);
    minigame->InitGame([&delivered](std::int64_t amount) { delivered.push_back(amount); }, 50000);
    Node* settings = rig.Find("CanvasPopup/Hud/ButtonSettings");
    Node* logo = rig.Find("CanvasPopup/Hud/Logo");
    ASSERT_TRUE(settings && logo);
    // The starting state, so that the hiding checked below can only come from the tap on Play.
    EXPECT_TRUE(settings->ActiveSelf());

    Tap(rig, *screen.Find("PopupMiniGame/ButtonPlay"));
    EXPECT_FALSE(settings->ActiveSelf());
    EXPECT_FALSE(logo->ActiveSelf());

    // Items show on the screen, under its "ScreenGame".
    rig.Frames(120);
    std::vector<game::ItemMiniGame*> items;
    screen.GetComponentsInChildren(items);
    // With no items the loop below would pass without checking anything.
    ASSERT_FALSE(items.empty());
    // Half of 720 is 360 pixels and half of 1280 is 640; at 100 pixels a unit that gives 3.6 and
    // 6.4.
    const float halfWidth = 3.6f, halfHeight = 6.4f;  // world units of a 720 x 1280 screen
    for (auto* item : items) {
        EXPECT_EQ(item->GetNode().Parent(), screen.Find("ScreenGame"));
        const auto at = engine::scene::WorldPosition(item->GetNode());
        EXPECT_LT(std::abs(at.x), halfWidth);
        EXPECT_LT(std::abs(at.y), halfHeight);
    }

    // The bound makes a game that never finishes fail at the next assertion instead of hanging.
    for (int frame = 0; frame < 1200 && !minigame->finish; ++frame) rig.Frame();
    ASSERT_TRUE(minigame->finish);
    rig.Frame();
    EXPECT_FALSE(settings->ActiveSelf());  // still hidden on the result panel
    Tap(rig, *screen.Find("PopupFinal/ButtonConfirm"));
    EXPECT_TRUE(settings->ActiveSelf());
    EXPECT_TRUE(logo->ActiveSelf());
    // Comparing the whole list checks the number of calls as well as the amount: one call, with 0
    // because no item was tapped, whatever the salary of 50000.
    EXPECT_EQ(delivered, std::vector<std::int64_t>{0});
}

TEST(MiniGameOnTableTest, AGameRemovedBeforeItsConfirmGivesTheTableItsPartsBack) {
    table_test::TableRig rig(false);
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.Settle();
    Node* strip = rig.Find("Table/Strip");
    ASSERT_NE(strip, nullptr);
    Node& screen = strip->AddChild(game::ManagerPopup::Instance->TemplateMiniGame.prototype->Clone());
    screen.position = game::ManagerGame::POS_POPUP_STEP_3;
    strip->position = game::ManagerGame::POS_MAIN_3;
    rig.Frame();
    bool delivered = false;
    screen.GetComponent<ManagerMiniGame>()->InitGame([&delivered](std::int64_t) { delivered = true; }, 1000);
    Tap(rig, *screen.Find("PopupMiniGame/ButtonPlay"));
    Node* settings = rig.Find("CanvasPopup/Hud/ButtonSettings");
    ASSERT_NE(settings, nullptr);
    // Without this, the final check would also pass if Play had never hidden the button.
    ASSERT_FALSE(settings->ActiveSelf());
    rig.Frames(60);
    screen.Destroy();
    rig.Frames(2);
    EXPECT_TRUE(settings->ActiveSelf());
    EXPECT_TRUE(rig.Find("CanvasPopup/Hud/Logo")->ActiveSelf());
    // Giving the parts back must not go through the delivery callback, as nobody confirmed.
    EXPECT_FALSE(delivered);
    EXPECT_EQ(ManagerMiniGame::instance, nullptr);
}

TEST(MiniGameOnTableTest, LeavingTheSceneInTheMiddleOfAGameIsSafe) {
    table_test::TableRig rig(false);
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.Settle();
    Node* strip = rig.Find("Table/Strip");
    ASSERT_NE(strip, nullptr);
    Node& screen = strip->AddChild(game::ManagerPopup::Instance->TemplateMiniGame.prototype->Clone());
    rig.Frame();
    bool delivered = false;
    screen.GetComponent<ManagerMiniGame>()->InitGame([&delivered](std::int64_t) { delivered = true; }, 1000);
    // Called directly because this test leaves the strip and screen unplaced, so a tap could miss
    // the button.
    screen.GetComponent<ManagerMiniGame>()->OnClickPlay();
    rig.Frames(90);
    // The table and the game go with the old scene, so `screen` must not be used from here on; the
    // checks read only static instances and the local flag.
    rig.tree.LoadSceneNow(table_test::TableRig::EMPTY_SCENE);
    rig.Frames(2);
    EXPECT_EQ(ManagerMiniGame::instance, nullptr);
    EXPECT_EQ(game::ManagerGame::Instance, nullptr);
    EXPECT_FALSE(delivered);
}
