/*
 * Plays the coin-catching game frame by frame and checks the payment, the countdown, the spawning
 * of items and the delivery of the result. A round goes from the start panel through Play and the
 * catches to the end of the 15 seconds, where the amount is fixed, and then to Confirm, which
 * hands it to the callback once. MiniGameRig holds the screen, taps items and collects delivered
 * amounts, while PaidAmount is also tested alone as plain arithmetic. Waits and frame counts
 * assume 60 frames per second of game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "tests/game/minigame/MiniGameRig.h"

using engine::scene::Node;
using game::ItemMiniGame;
using game::ManagerMiniGame;
using minigame_test::MiniGameRig;

namespace {

constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
// Kept in 64 bits so that they can be compared with amounts and added to: 1000 + I32_MAX no longer
// fits in 32 bits.
constexpr std::int64_t I32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t I32_MIN = std::numeric_limits<std::int32_t>::min();

// A missing image gives a text that matches neither background, so the comparison fails instead of
// following a null pointer.
std::string BackgroundOf(MiniGameRig& rig) {
    auto* image = rig.At("PopupFinal").GetComponent<engine::ui::Image>();
    return image ? image->sprite : "<no image>";
}

}  // namespace

// ---- Paid amount ----

TEST(MiniGamePaidAmountTest, ScalesTheSalaryByTheCoinsCaught) {
    struct Case {
        std::int32_t coins;
        std::int64_t salary;
        std::int64_t paid;
    };
    // Up to 30 coins the share is coins / 30 cut to a whole percent: 10 coins give 33 percent, so
    // 330, and 29 give 96, so 960. Above 30 the numbers follow 2.5 percent for each further coin,
    // cut the same way and added to the salary: 35 coins give 12.5, cut to 12, so 1120.
    const Case cases[] = {
        {0, 1000, 0},
        {10, 1000, 330},
        {15, 1000, 500},
        {29, 1000, 960},
        {30, 1000, 1000},
        {31, 1000, 1020},
        {35, 1000, 1120},
        {40, 1000, 1250},
        {50, 1000, 1500},
        // Other salaries: whole percents, single-precision products truncated towards zero.
        {1, 1000, 30},
        {32, 1000, 1050},
        {35, 50000, 56000},
        {29, 50000, 48000},
        {30, 123457, 123457},
        {33, 999, 1068},
        {20, 7, 4},
        {45, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagerMiniGame::PaidAmount(c.coins, c.salary), c.paid) << c.coins << " coins on " << c.salary;
}

TEST(MiniGamePaidAmountTest, SaturatesWhereTheProductsLeaveTheirRange) {
    struct Case {
        std::int32_t coins;
        std::int64_t salary;
        std::int64_t paid;
    };
    // 29 coins on ten thousand million would be 96 percent of it, far above 2147483647, and stop
    // there. With the largest coin count the bonus itself stops at that limit, so a salary of 1000
    // becomes 2147484647.
    const Case cases[] = {
        // A share above 32 bits saturates there instead of wrapping.
        {29, I64_MAX, I32_MAX},
        {29, 10'000'000'000, I32_MAX},
        {10, I64_MIN, I32_MIN},
        // The bonus saturates, and so does the sum with the salary.
        {50, I64_MAX, I64_MAX},
        {50, I64_MIN, I64_MIN},
        {std::numeric_limits<std::int32_t>::max(), 1000, 1000 + I32_MAX},
        // Exactly 30 leaves any salary alone.
        {30, I64_MAX, I64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagerMiniGame::PaidAmount(c.coins, c.salary), c.paid) << c.coins << " coins on " << c.salary;
}

// ---- The screen before play ----

TEST(ManagerMiniGameTest, FirstFrameShowsTheFullClockAndLogsTheBarWidth) {
    // Passing false leaves the game unstarted, so the state before InitGame can be seen: clock and
    // counter are filled in while all the panels are hidden.
    MiniGameRig rig(1000, false);
    EXPECT_EQ(rig.TextAt("Header/Time"), "00:15");
    EXPECT_EQ(rig.TextAt("Header/Coins"), "0");
    EXPECT_FALSE(rig.Shown("PopupMiniGame"));
    EXPECT_FALSE(rig.Shown("Header"));
    EXPECT_FALSE(rig.Shown("PopupFinal"));
    EXPECT_FLOAT_EQ(rig.game->initialWidth, 580.0f);
    EXPECT_TRUE(engine::platform::Log::Contains("580"));
    EXPECT_EQ(rig.game->parent.Get(), rig.screen->Find("ScreenGame"));
    // The two moments when the bar changes colour, in seconds: half of the 15 and 70 percent of
    // them.
    EXPECT_FLOAT_EQ(rig.game->qntMin, 7.5f);
    EXPECT_FLOAT_EQ(rig.game->qntMed, 10.5f);
    EXPECT_EQ(ManagerMiniGame::instance, rig.game);

    rig.Start(1000);
    EXPECT_TRUE(rig.Shown("PopupMiniGame"));
    rig.Seconds(2.0);
    EXPECT_TRUE(rig.LiveItems().empty());  // nothing spawns before play
    EXPECT_EQ(rig.TextAt("Header/Time"), "00:15");
}

// InitGame may arrive before the manager has had a frame of its own. The first frame must then not
// hide the start panel again. The tree is set up by hand so that no frame runs in between.
TEST(ManagerMiniGameTest, StartedBeforeItsFirstFrameKeepsTheStartPanel) {
    test_support::AppTestFrame app;
    game::RegisterGameTypes();
    // The scene needs no content of its own; loading it just gives the screen a place to be added
    // to.
    app.Tree().SetSceneLoader([](engine::scene::SceneTree&, const std::string&) {});
    app.Tree().LoadSceneNow("MiniGame");
    Node& screen = app.Tree().AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenMiniGame"));
    auto* manager = screen.GetComponent<ManagerMiniGame>();
    ASSERT_NE(manager, nullptr);
    manager->InitGame([](std::int64_t) {}, 1000);
    app.Frame();
    EXPECT_TRUE(screen.Find("PopupMiniGame")->ActiveInHierarchy());
}

// ---- Play ----

TEST(ManagerMiniGameTest, ThirtyFiveCoinsOnAThousandPayElevenHundredTwenty) {
    MiniGameRig rig(1000);
    rig.Play();
    EXPECT_FALSE(rig.Shown("PopupMiniGame"));
    EXPECT_TRUE(rig.Shown("Header"));
    ASSERT_TRUE(rig.CatchCoins(35));
    EXPECT_EQ(rig.game->coins, 35);
    EXPECT_EQ(rig.TextAt("Header/Coins"), "35");
    rig.RunOut();

    EXPECT_TRUE(rig.Shown("PopupFinal"));
    EXPECT_EQ(rig.TextAt("PopupFinal/Coins"), "35 moedas,");
    EXPECT_EQ(rig.TextAt("PopupFinal/Value"), "a $ 1.120");
    EXPECT_EQ(rig.TextAt("PopupFinal/Count/Text"), "35 = $ 1.120");
    EXPECT_EQ(rig.TextAt("Header/Time"), "00:00");
    EXPECT_EQ(BackgroundOf(rig), "minigame_success_bg");
    EXPECT_TRUE(rig.delivered.empty());  // nothing is paid before Confirm

    rig.Confirm();
    EXPECT_EQ(rig.delivered, std::vector<std::int64_t>{1120});
    EXPECT_FALSE(rig.Shown("PopupFinal"));
}

TEST(ManagerMiniGameTest, ExactlyThirtyCoinsPayTheSalaryOnTheFailBackground) {
    MiniGameRig rig(1000);
    rig.Play();
    ASSERT_TRUE(rig.CatchCoins(30));
    rig.RunOut();
    EXPECT_EQ(rig.TextAt("PopupFinal/Coins"), "30 moedas,");
    EXPECT_EQ(rig.TextAt("PopupFinal/Value"), "a $ 1.000");
    // The full salary is paid at exactly 30 coins, but the success background takes more than 30.
    // The two limits differ by one coin, which makes this the case to keep when either is changed.
    EXPECT_EQ(BackgroundOf(rig), "minigame_fail_bg");
    rig.Confirm();
    EXPECT_EQ(rig.delivered, std::vector<std::int64_t>{1000});
}

TEST(ManagerMiniGameTest, OneCoinIsOneMoeda) {
    MiniGameRig rig(1000);
    rig.Play();
    ASSERT_TRUE(rig.CatchCoins(1));
    rig.RunOut();
    EXPECT_EQ(rig.TextAt("PopupFinal/Coins"), "1 moeda,");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with these characters.
    EXPECT_EQ(rig.TextAt("PopupFinal/Count/Text").rfind("1 = $ ", 0), 0u);
}

TEST(ManagerMiniGameTest, NoCatchPaysNothing) {
    MiniGameRig rig(5000);
    rig.Play();
    rig.RunOut();
    EXPECT_EQ(rig.TextAt("PopupFinal/Coins"), "0 moedas,");
    EXPECT_EQ(rig.TextAt("PopupFinal/Value"), "a $ 0");
    EXPECT_EQ(rig.TextAt("PopupFinal/Count/Text"), "0 = $ 0");
    EXPECT_EQ(BackgroundOf(rig), "minigame_fail_bg");
    rig.Confirm();
    EXPECT_EQ(rig.delivered, std::vector<std::int64_t>{0});
}

TEST(ManagerMiniGameTest, BadItemsTakeCoinsAwayButNeverBelowZero) {
    MiniGameRig rig(1000);
    rig.Play();
    // Waits up to 600 frames, ten seconds, for a bad item that can be tapped and stops after the
    // first. All the waits in this test share the one round of 15 seconds.
    auto tapBad = [&rig] {
        for (int frame = 0; frame < 600; ++frame) {
            if (rig.TapItem(false)) return true;
            rig.Frame();
        }
        return false;
    };
    ASSERT_TRUE(tapBad());
    EXPECT_EQ(rig.game->coins, 0);
    EXPECT_EQ(rig.TextAt("Header/Coins"), "0");
    ASSERT_TRUE(rig.CatchCoins(2));
    ASSERT_TRUE(tapBad());  // -3 on 2
    EXPECT_EQ(rig.game->coins, 0);
    EXPECT_EQ(rig.TextAt("Header/Coins"), "0");
    ASSERT_TRUE(rig.CatchCoins(4));
    // Above the floor a bad item costs exactly three coins: 4 - 3 = 1. Without this case a reset
    // to zero would pass as well.
    ASSERT_TRUE(tapBad());
    EXPECT_EQ(rig.game->coins, 1);
    EXPECT_EQ(rig.TextAt("Header/Coins"), "1");
}

TEST(ManagerMiniGameTest, ReciveCoinsClampsToTheThirtyTwoBitCount) {
    MiniGameRig rig(1000);
    rig.game->ReciveCoins(std::numeric_limits<std::int32_t>::max());
    rig.game->ReciveCoins(5);
    EXPECT_EQ(rig.game->coins, std::numeric_limits<std::int32_t>::max());
    // 2147483647 - 2147483648 is -1, which is raised to 0. The second call starts from 0 and would
    // go below the 32-bit range without the clamp.
    rig.game->ReciveCoins(std::numeric_limits<std::int32_t>::min());
    rig.game->ReciveCoins(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(rig.game->coins, 0);
    EXPECT_EQ(rig.TextAt("Header/Coins"), "0");
}

TEST(ManagerMiniGameTest, AnItemIsCaughtOnThePointerGoingDownAndOnlyOnce) {
    MiniGameRig rig(1000);
    rig.Play();
    ItemMiniGame* coin = nullptr;
    // Looks for a coin that is also what a touch on its centre would hit. Where items overlap the
    // touch could go to another one, and the catch below would then be counted for the wrong item.
    for (int frame = 0; frame < 120 && !coin; ++frame) {
        for (ItemMiniGame* item : rig.LiveItems())
            if (item->coins > 0 &&
                engine::input::HitTest::Pick(rig.tree, MiniGameRig::Centre(item->GetNode())) == &item->GetNode())
                coin = item;
        if (!coin) rig.Frame();
    }
    ASSERT_NE(coin, nullptr);
    // The catch destroys the item, so the raw pointer is not used after it; the handle turns null
    // and shows the removal. The centre is taken now for the same reason.
    engine::scene::Handle<Node> node(&coin->GetNode());
    const auto point = MiniGameRig::Centre(*node);
    // Two fingers down on it in the same frame: one catch.
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerDown, point, 1);
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerDown, point, 2);
    rig.Frame();
    EXPECT_EQ(rig.game->coins, 1);  // caught before any finger lifted
    EXPECT_FALSE(node.Get());
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerUp, point, 1);
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerUp, point, 2);
    rig.Frame();
    EXPECT_EQ(rig.game->coins, 1);
    // The manager's list of recent items must have let go of the caught one: every handle left in
    // it still leads to a node.
    for (const auto& kept : rig.game->lastsItens) EXPECT_NE(kept.Get(), nullptr);
}

TEST(ManagerMiniGameTest, TheTimeBarFillsAndChangesColourAtHalfAndSeventyPercent) {
    MiniGameRig rig(1000);
    Node& fill = rig.At("Header/Bar/Track/Fill");
    auto* bar = fill.GetComponent<engine::ui::Image>();
    // The fill's position is its centre, so the left edge lies half a width before it. Growing
    // from the left means moving the centre along with the width.
    const float left = fill.position.x - fill.size.x / 2.0f;
    rig.Play();
    struct Case {
        double at;  // seconds since play
        engine::scene::Color colour;
        const char* clock;
    };
    // Pairs of moments lie just before and just after each change of colour, at 7.5 and 10.5
    // seconds. The clock drops fractions: with 7.6 or 7.4 seconds left it shows 7, and with half a
    // second left it already shows zero although the game still runs.
    const Case cases[] = {
        {3.0, rig.game->colorMin, "00:12"},  {7.4, rig.game->colorMin, "00:07"},  {7.6, rig.game->colorMed, "00:07"},
        {10.4, rig.game->colorMed, "00:04"}, {10.6, rig.game->colorMax, "00:04"}, {14.5, rig.game->colorMax, "00:00"},
    };
    int frames = 1;  // the first step ran with the press
    for (const Case& c : cases) {
        // The frame numbers count from the start of play, so each case runs only the difference.
        // The first one, at 3 seconds, is frame 180 and needs 179 more.
        const int target = static_cast<int>(std::lround(c.at * 60.0));
        rig.Frames(target - frames);
        frames = target;
        // Turns the width back into seconds. After 3 of 15 seconds a bar of 580 units is 116 wide,
        // and 116 * 15 / 580 is 3 again.
        const float cont = rig.game->initialWidth > 0 ? fill.size.x * 15.0f / rig.game->initialWidth : 0.0f;
        EXPECT_NEAR(cont, c.at, 0.02) << c.at;
        EXPECT_EQ(bar->color, c.colour) << c.at;
        EXPECT_EQ(rig.TextAt("Header/Time"), c.clock) << c.at;
        // The bar grows from its left end.
        EXPECT_NEAR(fill.position.x - fill.size.x / 2.0f, left, 0.01) << c.at;
        EXPECT_FALSE(rig.game->finish) << c.at;
    }
    rig.RunOut();
    EXPECT_FLOAT_EQ(fill.size.x, rig.game->initialWidth);
    EXPECT_EQ(bar->color, rig.game->colorMax);
}

TEST(ManagerMiniGameTest, FortyAsMaxCoinsLetsAtMostThirtyNineCoinsAppear) {
    MiniGameRig rig(1000);
    rig.game->maxCoins = 40;
    // With both limits at 0.05 seconds an item comes about every three frames, so the round has
    // room for some 300 of them.
    rig.game->minTimeSpawn = 0.05f;
    rig.game->maxTimeSpawn = 0.05f;
    rig.Play();
    for (int frame = 0; frame < 3000 && !rig.game->finish; ++frame) {
        rig.Watch();
        rig.Frame();
    }
    rig.Frames(10);
    rig.Watch();
    EXPECT_GT(rig.game->coinsSpawned, 40);  // enough coin rolls to reach the bound
    EXPECT_EQ(rig.seenCoins.size(), 39u);
    // coinsSpawned goes on counting after the bound is reached, and the coins it counts beyond the
    // 39th appear as bad items. At least that many bad ones must have been seen.
    EXPECT_GE(rig.seenBad.size(), static_cast<std::size_t>(rig.game->coinsSpawned - 39));
}

TEST(ManagerMiniGameTest, SpawnedItemsKeepTheirDistanceAndLieInTheSpawnArea) {
    MiniGameRig rig(1000);
    rig.Play();
    const auto worldOf = [&rig](const char* marker) { return engine::scene::WorldPosition(rig.At(marker)); };
    const float minX = worldOf("SpawnArea/MinX").x, maxX = worldOf("SpawnArea/MaxX").x;
    const float minY = worldOf("SpawnArea/MinY").y, maxY = worldOf("SpawnArea/MaxY").y;
    std::set<engine::scene::ObjectId> checked;
    for (int frame = 0; frame < 600; ++frame) {
        rig.Frame();
        auto live = rig.LiveItems();
        for (auto* item : live) {
            // Checks an item once, in the frame where it is first seen, against all items alive at
            // that moment.
            if (!checked.insert(item->Id()).second) continue;
            const auto at = engine::scene::WorldPosition(item->GetNode());
            EXPECT_GE(at.x, minX - 1e-4f);
            EXPECT_LE(at.x, maxX + 1e-4f);
            EXPECT_GE(at.y, minY - 1e-4f);
            EXPECT_LE(at.y, maxY + 1e-4f);
            EXPECT_EQ(item->GetNode().Parent(), rig.game->parent.Get());
            for (auto* other : live) {
                if (other == item) continue;
                const auto there = engine::scene::WorldPosition(other->GetNode());
                // World distances are multiplied by 100 to bring them to the unit of
                // MIN_ITEM_DISTANCE. The small allowance covers rounding in the conversion.
                EXPECT_GE(std::hypot(at.x - there.x, at.y - there.y) * 100.0f,
                          ManagerMiniGame::MIN_ITEM_DISTANCE - 0.01f);
            }
        }
    }
    // Without a minimum number of items the loop could pass by checking nothing.
    EXPECT_GT(checked.size(), 20u);
}

TEST(ManagerMiniGameTest, ItemsVanishWithinTheirLifeOfGameTime) {
    MiniGameRig rig(1000);
    rig.Play();
    rig.Seconds(1.0);
    auto first = rig.LiveItems();
    ASSERT_FALSE(first.empty());
    std::vector<engine::scene::Handle<Node>> nodes;
    // Handles rather than pointers, because the items are destroyed during the waits below. At the
    // end 3.1 seconds have passed since this point, so even an item born in the last frame before
    // it is past the longest life.
    for (auto* item : first) nodes.emplace_back(&item->GetNode());
    rig.Seconds(0.6);  // all younger than the shortest life (1.5 s)
    for (auto& node : nodes) EXPECT_TRUE(node.Get());
    rig.Seconds(2.5);  // all older than the longest (3 s)
    for (auto& node : nodes) EXPECT_FALSE(node.Get());
}

TEST(ManagerMiniGameTest, PausedTimeFreezesTheClockTheSpawningAndTheItems) {
    MiniGameRig rig(1000);
    rig.Play();
    rig.Seconds(2.0);
    const std::string clock = rig.TextAt("Header/Time");
    const float width = rig.At("Header/Bar/Track/Fill").size.x;
    std::set<engine::scene::ObjectId> before;
    for (auto* item : rig.LiveItems()) before.insert(item->Id());
    ASSERT_FALSE(before.empty());

    engine::time::Clock::Main().SetTimeScale(0.0f);
    // Longer than a whole round and than any item's life, so anything still running on real time
    // would show. The ids are compared and not just the number, since one item leaving and another
    // coming would keep the number the same.
    rig.Seconds(20.0);
    std::set<engine::scene::ObjectId> during;
    for (auto* item : rig.LiveItems()) during.insert(item->Id());
    EXPECT_EQ(during, before);
    EXPECT_EQ(rig.TextAt("Header/Time"), clock);
    EXPECT_FLOAT_EQ(rig.At("Header/Bar/Track/Fill").size.x, width);
    EXPECT_FALSE(rig.game->finish);

    // Play goes on from where it stopped: 2.0 seconds before the pause and 12.5 after it make
    // 14.5.
    engine::time::Clock::Main().SetTimeScale(1.0f);
    rig.Seconds(12.5);
    EXPECT_FALSE(rig.game->finish);  // 14.5 s of game time so far
    rig.Seconds(1.0);
    EXPECT_TRUE(rig.game->finish);
}

TEST(ManagerMiniGameTest, ATinySpawnAreaDoesNotHang) {
    MiniGameRig rig(1000);
    // Every spot is the same point: after the first item no spot is ever free.
    Node& left = rig.At("SpawnArea/MinX");
    for (const char* marker : {"SpawnArea/MaxX", "SpawnArea/MinY", "SpawnArea/MaxY"}) {
        Node& m = rig.At(marker);
        m.anchor = left.anchor;
        m.position = left.position;
    }
    rig.game->minTimeSpawn = 0.05f;
    rig.game->maxTimeSpawn = 0.05f;
    rig.Play();
    std::size_t mostAtOnce = 0;
    // The bound of 3000 frames is 50 seconds, far more than a round, so a game that never finishes
    // fails at the assertion instead of looping forever.
    for (int frame = 0; frame < 3000 && !rig.game->finish; ++frame) {
        rig.Watch();
        mostAtOnce = std::max(mostAtOnce, rig.LiveItems().size());
        rig.Frame();
    }
    ASSERT_TRUE(rig.game->finish);
    rig.Frame();
    EXPECT_TRUE(rig.Shown("PopupFinal"));
    // It kept spawning, the items piled on the one spot.
    EXPECT_GT(rig.seenCoins.size() + rig.seenBad.size(), 200u);
    // Items live at least 1.5 seconds and come about every 0.05, which allows some 30 at once.
    // More than 20 shows that they really pile up when no spot is free.
    EXPECT_GT(mostAtOnce, 20u);
}

TEST(ManagerMiniGameTest, PlayTappedTwiceRunsOneGame) {
    MiniGameRig rig(1000);
    rig.Play();
    // Called directly, because the panel with the button is already hidden. Two clocks running
    // together would end the round after about 7.5 seconds, well before the check at 14.
    rig.game->OnClickPlay();
    rig.Seconds(14.0);
    EXPECT_FALSE(rig.game->finish);  // one clock, not two
    rig.Seconds(1.2);
    EXPECT_TRUE(rig.game->finish);
}

// ---- What arrives late ----

TEST(ManagerMiniGameTest, ConfirmTappedTwiceDeliversOnce) {
    MiniGameRig rig(1000);
    rig.Play();
    rig.RunOut();
    Node& button = rig.At("PopupFinal/ButtonConfirm");
    // Taken before the first confirm hides the panel, so that the tap lands where the button was.
    const auto point = MiniGameRig::Centre(button);
    rig.game->OnClickConfirm();
    rig.game->OnClickConfirm();
    rig.app.Tap(point);
    EXPECT_EQ(rig.delivered, std::vector<std::int64_t>{0});
}

TEST(ManagerMiniGameTest, ConfirmWhoseCallbackRemovesTheScreenDeliversOnceAndKeepsRunning) {
    MiniGameRig rig(1000, false);
    std::vector<std::int64_t> delivered;
    engine::scene::Handle<Node> screen(rig.screen);
    rig.game->InitGame(
        [&delivered, screen](std::int64_t amount) {
            delivered.push_back(amount);
            // Destroys the screen while the manager's own confirm is still running, so the single
            // delivery must be settled before the callback is called.
            if (Node* s = screen.Get()) s->Destroy();  // as the table clears the step
        },
        1000);
    rig.Play();
    ASSERT_TRUE(rig.CatchCoins(31));
    rig.RunOut();
    Node& button = rig.At("PopupFinal/ButtonConfirm");
    const auto point = MiniGameRig::Centre(button);
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerDown, point, 1);
    rig.Frame();
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerUp, point, 1);
    // The second finger goes down in the same frame in which the first one lifts, so another press
    // is already on its way to the button while the first confirm removes the screen.
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerDown, point, 2);
    rig.Frame();
    test_support::AppTestFrame::Finger(engine::input::InputEvent::Type::FingerUp, point, 2);
    rig.Frames(5);
    EXPECT_EQ(delivered, std::vector<std::int64_t>{1020});
    EXPECT_FALSE(screen.Get());
    EXPECT_EQ(ManagerMiniGame::instance, nullptr);
}

TEST(ManagerMiniGameTest, ConfirmBeforeTheTimeIsUpDoesNothing) {
    MiniGameRig rig(1000);
    // Once before play and once in the middle of it. Neither call may deliver anything, nor use up
    // the one delivery that the real Confirm makes at the end.
    rig.game->OnClickConfirm();
    rig.Play();
    rig.Seconds(5.0);
    rig.game->OnClickConfirm();
    EXPECT_TRUE(rig.delivered.empty());
    rig.RunOut();
    rig.Confirm();
    EXPECT_EQ(rig.delivered.size(), 1u);
}

TEST(ManagerMiniGameTest, ACatchAfterTheTimeIsUpCountsButDoesNotChangeTheAmount) {
    MiniGameRig rig(1000);
    rig.Play();
    ASSERT_TRUE(rig.CatchCoins(30));
    // Steps by single frames to stop on the very one where the time is up, while there are still
    // items to tap.
    for (int frame = 0; frame < 2000 && !rig.game->finish; ++frame) rig.Frame();
    ASSERT_TRUE(rig.game->finish);
    // The items still showing as the result comes up can be caught.
    ASSERT_TRUE(rig.TapItem(true));
    EXPECT_EQ(rig.game->coins, 31);
    EXPECT_EQ(rig.TextAt("Header/Coins"), "31");
    EXPECT_EQ(rig.TextAt("PopupFinal/Coins"), "30 moedas,");
    EXPECT_EQ(BackgroundOf(rig), "minigame_fail_bg");
    // The amount was fixed with 30 coins. Working it out again from the 31 now on the counter
    // would pay 1020.
    rig.Confirm();
    EXPECT_EQ(rig.delivered, std::vector<std::int64_t>{1000});
}

TEST(ManagerMiniGameTest, ANewScreenTakesOverFromOneBeingRemoved) {
    MiniGameRig rig(1000);
    ManagerMiniGame* first = rig.game;
    // The first screen is marked for removal, yet the new one must already become the instance.
    // When the old one really goes in the next frame, it must not clear an instance that is no
    // longer its own.
    rig.screen->Destroy();
    Node& second = rig.tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenMiniGame"));
    auto* next = second.GetComponent<ManagerMiniGame>();
    EXPECT_EQ(ManagerMiniGame::instance, next);
    rig.Frame();
    EXPECT_EQ(ManagerMiniGame::instance, next);
    EXPECT_NE(first, next);
    // While one lives, another does not take it.
    Node& third = rig.tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenMiniGame"));
    EXPECT_EQ(ManagerMiniGame::instance, next);
    // The third screen never was the instance, so its removal must leave the second one in place.
    third.Destroy();
    rig.Frame();
    EXPECT_EQ(ManagerMiniGame::instance, next);
}
