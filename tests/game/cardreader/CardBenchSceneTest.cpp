/*
 * Loads the card bench scene and checks what it shows for a known screen: rectangle sizes, anchor
 * positions, touch readouts and the two footer buttons. Each test starts from a scene that has
 * already run one frame. Touches are pushed as input events and take effect when Frame() steps the
 * tree, while buttons are pressed directly on their component. Input, screen metrics, clock and
 * current tree are process-wide, so SetUp puts them in a known state before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/layout/SceneLoader.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/cardreader/bench/ConfigTest1.h"
#include "game/cardreader/bench/TestDot.h"
#include "game/cardreader/bench/TestSize.h"
#include "game/core/MyUtil.h"

using engine::input::Input;
using engine::input::InputEvent;
using engine::scene::Node;
using engine::scene::SceneTree;

namespace {

// The bench scene from its layout file on a 720 x 1280 screen at 320 dpi.
class CardBenchSceneTest : public ::testing::Test {
protected:
    // Types are registered and the screen size and density are set before LoadSceneNow, so the
    // layout is built against 720 x 1280 at 320 dpi. The closing Frame() lets the components run
    // once before a test looks at them.
    void SetUp() override {
        game::RegisterGameTypes();
        game::MyUtil::Reset();
        Input::Main().Reset();
        Input::Main().SetScreenPixels(720, 1280);
        auto& metrics = engine::platform::ScreenMetrics::Main();
        metrics.Reset();
        metrics.SetPixelSize(720, 1280);
        metrics.SetDpi(320.0f);
        engine::time::Clock::Main().Reset();
        SceneTree::SetCurrent(&tree);
        tree.SetScreenSize({720, 1280});
        engine::layout::InstallSceneLoader(tree);
        tree.LoadSceneNow("CardBench");
        Frame();
    }
    void TearDown() override {
        Input::Main().Reset();
        SceneTree::SetCurrent(nullptr);
    }
    // Runs one 60 Hz frame. Pushed events have to be queued before this call, because the step
    // between BeginFrame and EndFrame is where the scene reads them.
    void Frame() {
        Input::Main().BeginFrame();
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
        Input::Main().EndFrame();
    }
    Node& Find(const std::string& path) {
        Node* node = tree.SceneRoot().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }

    SceneTree tree;
};

TEST_F(CardBenchSceneTest, ShowsTheRealSizeRectanglesAndReadsTwoTouches) {
    // 320 dpi on a 720-pixel screen: one layout unit per pixel, 50 mm = 629.92 units.
    for (const char* rect : {"CardBench/Rect", "CardBench/RectSize"}) {
        EXPECT_NEAR(Find(rect).size.x, 629.9213f, 1e-3) << rect;
        EXPECT_NEAR(Find(rect).size.y, 1007.8740f, 1e-3) << rect;
    }
    // Both fingers are at height 600, so the line between them is level and the angle readout is
    // 0. The finger ids are zero-based, hence the second marker's text "1".
    Input::Main().Push({InputEvent::Type::FingerDown, 0, {100, 600}});
    Input::Main().Push({InputEvent::Type::FingerDown, 1, {300, 600}});
    Frame();
    auto* swatch = Find("CardBench/Header/Swatch").GetComponent<engine::ui::Image>();
    EXPECT_EQ(swatch->color, game::MyUtil::COLOR_PIN_RED);
    EXPECT_EQ(Find("CardBench/Header/Swatch/Angle").GetComponent<engine::ui::Text>()->GetText(), "Angle: 0");
    std::vector<game::TestDot*> markers;
    tree.SceneRoot().GetComponentsInChildren(markers);
    // This has to be an ASSERT, since markers[1] is read next.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1]->textMesh->GetText(), "1");
    EXPECT_NE(Find("CardBench/PanelTouches/Text").GetComponent<engine::ui::Text>()->GetText().find("x: 300"),
              std::string::npos);
}

// World positions have their origin at the screen centre, y pointing up, at 100 pixels per unit:
// half of 720 gives 3.6 and half of 1280 gives 6.4.
TEST_F(CardBenchSceneTest, AnchorMarksSitOnTheScreenEdges) {
    const std::pair<const char*, engine::scene::Vector2> cases[] = {{"TopLeft", {-3.6f, 6.4f}},
                                                                    {"Center", {0, 0}},
                                                                    {"BottomRight", {3.6f, -6.4f}}};
    for (auto [name, world] : cases) {
        auto at = engine::scene::WorldPosition(Find(std::string("CardBench/Anchors/") + name));
        EXPECT_NEAR(at.x, world.x, 1e-4) << name;
        EXPECT_NEAR(at.y, world.y, 1e-4) << name;
    }
}

TEST_F(CardBenchSceneTest, ButtonsClearTheMarkersAndSwitchTheDensity) {
    Input::Main().Push({InputEvent::Type::FingerDown, 0, {100, 600}});
    Frame();
    Input::Main().Push({InputEvent::Type::FingerUp, 0, {100, 600}});
    Frame();
    Frame();
    auto* clear = Find("CardBench/Footer/ButtonClear").GetComponent<engine::ui::Button>();
    ASSERT_TRUE(clear->Press());
    // The markers are counted after another full step, so a removal that completes during the step
    // is included.
    Frame();
    std::vector<game::TestDot*> markers;
    tree.SceneRoot().GetComponentsInChildren(markers);
    EXPECT_TRUE(markers.empty());

    auto* density = Find("CardBench/Footer/ButtonDensity").GetComponent<engine::ui::Button>();
    auto* label = Find("CardBench/Footer/ButtonDensity/Label").GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->GetText(), "Original");
    ASSERT_TRUE(density->Press());
    // No frame runs between the press and these checks, so the button's handler has to update the
    // label and resize the rectangle at once. The new width is 50 mm / 25.4 * 189 = 372.05.
    EXPECT_EQ(label->GetText(), "Do site");
    EXPECT_NEAR(Find("CardBench/RectSize").size.x, 372.0473f, 1e-3);  // 189 dpi
    EXPECT_NEAR(Find("CardBench/Rect").size.x, 629.9213f, 1e-3);      // the reported density stays
}

}  // namespace
