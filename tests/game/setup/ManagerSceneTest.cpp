/*
 * Tests how display metrics are derived and how scene changes are requested, carried out and
 * refused. The parameterised part calls the static Measure with plain numbers. The rest puts
 * ManagerScene beside ManagerTime on one node of a local tree, whose loader only records the
 * requested name and creates a node called after it. ChangeScene updates the manager at once, but
 * the tree switches scenes in its next Step, so tests look at the state on both sides of that
 * call.
 */
#include "game/setup/ManagerScene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/services/ManagerTime.h"

namespace {

using game::ManagerScene;
using SceneType = ManagerScene::SceneType;

// The first row is the input, the second the expected result.
struct MetricsCase {
    float width, height, dpi;
    float vistaHeight, vistaDpi, machineScale;
};

class ManagerSceneMetrics : public ::testing::TestWithParam<MetricsCase> {};

// The width is fixed at 3.6 and the height follows the aspect ratio: 3.6 × 2340 / 1080 = 7.8. The
// scale grows with the density and stops at 0.7.
TEST_P(ManagerSceneMetrics, MeasuresTheDisplay) {
    auto c = GetParam();
    auto m = ManagerScene::Measure(c.width, c.height, c.dpi);
    EXPECT_FLOAT_EQ(m.vistaWidth, 3.6f);
    EXPECT_NEAR(m.vistaHeight, c.vistaHeight, 1e-5);
    EXPECT_FLOAT_EQ(m.vistaDpi, c.vistaDpi);
    EXPECT_NEAR(m.machineScale, c.machineScale, 1e-4);
    EXPECT_LE(m.machineScale, 0.7f);
}

// Both ends of the density range are kept, so 100 and 1000 are used as given while 99 and 1001 are
// replaced. For 1080 pixels at 280, 280 × 2.559055 × (720 / 1080) / 690 × 0.7 is about 0.4846. At
// 420 the same formula gives about 0.727, which is cut to 0.7.
INSTANTIATE_TEST_SUITE_P(
    Screens, ManagerSceneMetrics,
    ::testing::Values(MetricsCase{720, 1280, 320, 6.4f, 320, 0.7f}, MetricsCase{1080, 2340, 420, 7.8f, 420, 0.7f},
                      MetricsCase{1080, 2340, 280, 7.8f, 280, 0.4846f},
                      // outside 100..1000 the density becomes 150
                      MetricsCase{1080, 1920, 99, 6.4f, 150, 150 * 2.559055f * (720.f / 1080) / 690 * 0.7f},
                      MetricsCase{1080, 1920, 1001, 6.4f, 150, 150 * 2.559055f * (720.f / 1080) / 690 * 0.7f},
                      MetricsCase{1080, 1920, 100, 6.4f, 100, 100 * 2.559055f * (720.f / 1080) / 690 * 0.7f},
                      MetricsCase{1080, 1920, 1000, 6.4f, 1000, 0.7f}));

class ManagerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clock, log and screen metrics are shared by the process, so each test starts by
        // resetting them.
        engine::time::Clock::Main().Reset();
        engine::platform::Log::Clear();
        engine::platform::Log::SetEcho(false);
        engine::platform::ScreenMetrics::Main().Reset();
        // The screen must be described before ManagerScene is added below: the first test reads
        // its metrics without stepping the tree.
        engine::platform::ScreenMetrics::Main().SetPixelSize(1080, 2340);
        engine::platform::ScreenMetrics::Main().SetDpi(420);
        engine::scene::SceneTree::SetCurrent(&tree);
        tree.SetSceneLoader([this](engine::scene::SceneTree& t, const std::string& name) {
            loaded.push_back(name);
            t.SceneRoot().CreateChild(name + "Root");
        });
        auto& managers = tree.SceneRoot().CreateChild("Managers");
        time = &managers.AddComponent<game::ManagerTime>();
        scene = &managers.AddComponent<ManagerScene>();
    }
    // The current tree is a plain pointer to a member of this fixture, so it is cleared before
    // that member is destroyed.
    void TearDown() override { engine::scene::SceneTree::SetCurrent(nullptr); }

    engine::scene::SceneTree tree;
    game::ManagerTime* time = nullptr;
    ManagerScene* scene = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(ManagerSceneTest, StartsWithMetricsAndNoScene) {
    EXPECT_EQ(ManagerScene::Instance, scene);
    EXPECT_EQ(scene->actualScene, SceneType::TOTAL);
    EXPECT_FLOAT_EQ(scene->vistaHeight, 7.8f);
    EXPECT_FLOAT_EQ(scene->machineScale, 0.7f);
    EXPECT_TRUE(scene->GetNode().IsPersistent());
}

TEST_F(ManagerSceneTest, SecondCopyDestroysItsOwnNode) {
    auto& other = tree.SceneRoot().CreateChild("OtherManagers");
    other.AddComponent<ManagerScene>();
    tree.Step();
    EXPECT_EQ(ManagerScene::Instance, scene);
    EXPECT_EQ(tree.FindByName("OtherManagers"), nullptr);
}

TEST_F(ManagerSceneTest, SwitchHappensAfterTheHandlerAndClearsThePause) {
    // Loads immediately, without a Step, so there is an old scene whose survival can be checked
    // after ChangeScene.
    tree.LoadSceneNow("Intro");
    time->isPaused(true);
    scene->ChangeScene(SceneType::Game);
    // The caller goes on in the old scene.
    EXPECT_NE(tree.FindByName("IntroRoot"), nullptr);
    EXPECT_EQ(scene->actualScene, SceneType::Game);
    // The pause is lifted by ChangeScene itself, before the tree has switched.
    EXPECT_FLOAT_EQ(engine::time::Clock::Main().TimeScale(), 1.0f);
    EXPECT_TRUE(engine::platform::Log::Contains("-> Game"));
    tree.Step();
    EXPECT_EQ(tree.SceneName(), "Game");
    EXPECT_EQ(tree.FindByName("IntroRoot"), nullptr);
    EXPECT_NE(tree.FindByName("GameRoot"), nullptr);
    EXPECT_EQ(ManagerScene::Instance, scene);
}

TEST_F(ManagerSceneTest, EveryValueLoadsTheSceneOfItsName) {
    // The position in this list is the enum value, so a new or reordered SceneType has to be
    // matched here and in the loop's bound.
    const char* names[] = {"Intro",       "MainMenu", "ChooseCardMode", "ChooseGameMode", "RegisterPlayers",
                           "ChangeValue", "Game"};
    for (int i = 0; i < 7; ++i) {
        scene->ChangeScene(static_cast<SceneType>(i));
        tree.Step();
        EXPECT_EQ(loaded.back(), names[i]);
        EXPECT_EQ(ManagerScene::SceneTypeByName(names[i]), static_cast<SceneType>(i));
    }
}

TEST_F(ManagerSceneTest, UnknownNamesAreNoSceneValue) {
    // TOTAL doubles as the answer for a name without a value. In the other direction it has no
    // name, and callers of SceneName must expect a null pointer.
    EXPECT_EQ(ManagerScene::SceneTypeByName("CardBench"), SceneType::TOTAL);
    EXPECT_EQ(ManagerScene::SceneName(SceneType::TOTAL), nullptr);
}

TEST_F(ManagerSceneTest, TotalLogsThenRaises) {
    try {
        scene->ChangeScene(SceneType::TOTAL);
        // Reached only when ChangeScene returns normally, so a missing exception fails the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "!!! ERRO !!! ManagerScene - Scene inexistente");
    }
    EXPECT_TRUE(engine::platform::Log::Contains("-> TOTAL"));
    // TOTAL is also the starting value, so this shows that no real scene was recorded. The Step
    // that follows proves that no request was left waiting in the tree.
    EXPECT_EQ(scene->actualScene, SceneType::TOTAL);
    tree.Step();
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
