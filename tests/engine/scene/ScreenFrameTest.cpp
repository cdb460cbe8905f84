#include <gtest/gtest.h>

#include <memory>

#include "engine/input/HitTest.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Image.h"

using namespace engine;
using scene::Node;
using scene::Vector2;

namespace {

// The frame the layouts see on each kind of portrait screen (layout units: 720 wide).
TEST(ScreenFrameTest, ShortScreensScaleTheFrameTallOnesWidenIt) {
    struct Case {
        const char* screen;
        Vector2 size;
        Vector2 frame;
        float scale;
        Vector2 margin;
    };
    const Case cases[] = {
        {"720x1280", {720, 1280}, {720, 1280}, 1.0f, {0, 0}},
        {"1080x2340", {720, 1560}, {720, 1560}, 1.0f, {0, 0}},
        {"1440x3200", {720, 1600}, {720, 1600}, 1.0f, {0, 0}},
        {"480x800", {720, 1200}, {720, 1280}, 0.9375f, {48, 0}},
        {"1536x2048", {720, 960}, {720, 1280}, 0.75f, {240, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        scene::SceneTree tree;
        Node& canvas = tree.AddToScene(std::make_unique<Node>("Canvas"));
        canvas.fillParent = true;
        auto background = std::make_unique<Node>("Background");
        background->fillScreen = true;
        Node& veil = canvas.AddChild(std::move(background));
        tree.SetScreenSize(c.size);
        EXPECT_FLOAT_EQ(tree.ScreenSize().y, c.size.y);
        EXPECT_FLOAT_EQ(tree.FrameSize().x, c.frame.x);
        EXPECT_FLOAT_EQ(tree.FrameSize().y, c.frame.y);
        EXPECT_FLOAT_EQ(tree.ContentScale(), c.scale);
        EXPECT_NEAR(tree.FrameMargin().x, c.margin.x, 1e-3f);
        EXPECT_FLOAT_EQ(canvas.size.y, c.frame.y);
        // The background covers the whole screen once scaled; the frame's top edge is the screen's.
        EXPECT_NEAR(veil.size.x * c.scale, 720.0f, 0.01f);
        EXPECT_NEAR(veil.size.y * c.scale, c.size.y, 0.01f);
        auto top = std::make_unique<Node>("Top");
        top->anchor = {0.5f, 1.0f};
        Node& topNode = canvas.AddChild(std::move(top));
        EXPECT_NEAR(scene::WorldTransform(topNode).ty, c.size.y * 0.5f, 1e-3f);
        EXPECT_NEAR(scene::WorldPosition(topNode).y, c.size.y / 200.0f, 1e-5f) << "world units: screen units / 100";
    }
}

// A subtree entering a short screen's tree takes the margins on its fillScreen nodes; a world position
// set on a top-level node lands where asked in screen units.
TEST(ScreenFrameTest, TemplatesTakeTheMarginsAndWorldPositionsCountTheScale) {
    scene::SceneTree tree;
    tree.SetScreenSize({720, 960});
    auto popup = std::make_unique<Node>("Popup");
    popup->fillParent = true;
    auto dim = std::make_unique<Node>("Dim");
    dim->fillScreen = true;
    Node& dimNode = popup->AddChild(std::move(dim));
    EXPECT_FLOAT_EQ(dimNode.size.x, 0.0f) << "detached: no tree, no size yet";
    tree.AddToScene(std::move(popup));
    EXPECT_FLOAT_EQ(dimNode.size.x, 960.0f);
    EXPECT_FLOAT_EQ(dimNode.size.y, 1280.0f);
    Node& marker = tree.AddToScene(std::make_unique<Node>("Marker"));
    scene::SetWorldPosition(marker, {1.5f, -2.0f, 0.0f});
    EXPECT_NEAR(marker.position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(scene::WorldPosition(marker).x, 1.5f, 1e-5f);
    EXPECT_NEAR(scene::WorldPosition(marker).y, -2.0f, 1e-5f);
}

// Touches in the side margins of a short screen reach only fillScreen nodes; on the frame everything.
TEST(ScreenFrameTest, TheMarginsTakeTouchesOnlyOnFillScreenNodes) {
    scene::SceneTree tree;
    tree.SetScreenSize({720, 960});  // frame 540 screen units wide: margins beyond x = ±270
    Node& background = tree.AddToScene(std::make_unique<Node>("Background"));
    background.fillScreen = true;
    background.FillFromParent();
    background.AddComponent<ui::Image>();
    auto wide = std::make_unique<Node>("Wide");
    wide->size = {1400, 200};
    Node& wideNode = tree.AddToScene(std::move(wide));
    wideNode.AddComponent<ui::Image>();
    EXPECT_EQ(input::HitTest::Pick(tree, {0, 0}), &wideNode);
    EXPECT_EQ(input::HitTest::Pick(tree, {265, 0}), &wideNode);
    EXPECT_EQ(input::HitTest::Pick(tree, {275, 0}), &background);
    EXPECT_EQ(input::HitTest::Pick(tree, {-350, 0}), &background);
    background.SetActive(false);
    EXPECT_EQ(input::HitTest::Pick(tree, {300, 0}), nullptr);
}

}  // namespace
