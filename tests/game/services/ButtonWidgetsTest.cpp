/*
 * Checks the small behaviours attached to buttons, and the placing of anchored nodes at the screen
 * edges, by running them on nodes in a scene tree. Each test builds its nodes, then steps frames
 * with simulated finger input or calls a behaviour's handler directly, and compares the scale,
 * colour, sprite, position or sounds left behind. Setup order matters: some behaviours read their
 * fields when their node enters the tree, others take their resting values in the first frame, so
 * the fields are filled in before that point. The screen metrics are shared by the whole process
 * and are put back after use.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/Anchor.h"
#include "game/services/ButtonGeneric.h"
#include "game/services/ButtonPopupMessage.h"
#include "game/services/ButtonSpriteColor.h"
#include "game/services/ButtonSpriteScale.h"
#include "game/services/ButtonSpriteSwitch.h"
#include "game/setup/ManagerScene.h"
#include "tests/game/services/ServicesFixture.h"

using engine::scene::Color;
using engine::scene::Node;
using engine::scene::Vector3;
using game::Anchor;
using game::ButtonSpriteScale;
using game::ManagerScene;
using Type = engine::input::InputEvent::Type;

namespace {

class ButtonWidgetsTest : public ServicesFixture {};

TEST_F(ButtonWidgetsTest, AnchorsLandOnTheEdgesOfTheVisibleAreaWhateverTheParent) {
    // The visible area reaches vistaHeight up and down from the centre, and vistaHeight times
    // width over height to each side: 7.2 * 540 / 1080 = 3.6, the x of the left and right rows in
    // the table.
    engine::platform::ScreenMetrics::Main().SetPixelSize(540, 1080);  // twice as tall as wide
    tree->SceneRoot().CreateChild("Scene").AddComponent<ManagerScene>();
    ASSERT_NE(ManagerScene::Instance, nullptr);
    const float h = ManagerScene::Instance->vistaHeight;
    EXPECT_FLOAT_EQ(h, 7.2f);

    struct Case {
        Anchor::AnchorType type;
        float x, y;
    };
    const Case cases[] = {{Anchor::AnchorType::TopLeft, -3.6f, h},     {Anchor::AnchorType::TopCenter, 0, h},
                          {Anchor::AnchorType::TopRight, 3.6f, h},     {Anchor::AnchorType::Left, -3.6f, 0},
                          {Anchor::AnchorType::Center, 0, 0},          {Anchor::AnchorType::Right, 3.6f, 0},
                          {Anchor::AnchorType::BottomLeft, -3.6f, -h}, {Anchor::AnchorType::BottomCenter, 0, -h},
                          {Anchor::AnchorType::BottomRight, 3.6f, -h}};
    // A displaced, scaled parent does not change where the anchored node lands; its own z stays.
    Node& parent = tree->SceneRoot().CreateChild("Panel");
    // The offset and uneven scale would show up in the result if the anchor wrote its target
    // straight into the local position. Measured from the panel's origin at (150, -40), the top
    // left corner is (-3.6 - 150) / 0.5 = -307.2 across and (7.2 + 40) / 2 = 23.6 up.
    parent.position = {150, -40, 0};
    parent.scale = {0.5f, 2.0f, 1};
    parent.size = {400, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto node = std::make_unique<Node>("Pinned");
        node->position = {12, 34, 5};
        node->anchor = {0, 1};
        node->AddComponent<Anchor>().anchorType = c.type;  // detached: placed when it enters the tree
        Node& placed = parent.AddChild(std::move(node));
        Vector3 world = engine::scene::WorldPosition(placed);
        // Compared with a tolerance, because the world position is worked back through the
        // parent's scale and offset in single floats.
        EXPECT_NEAR(world.x, c.x, 1e-4f);
        EXPECT_NEAR(world.y, c.y, 1e-4f);
        EXPECT_EQ(placed.position.z, 5.0f);
    }

    auto bad = std::make_unique<Node>("Bad");
    bad->position = {7, 8, 0};
    // TOTAL closes the enum and names no edge, so it stands for a value that has no place to land.
    bad->AddComponent<Anchor>().anchorType = Anchor::AnchorType::TOTAL;
    try {
        tree->AddToScene(std::move(bad));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "!!! ERRO !!! Anchor - Tipo de âncora inexistente");
    }
    // The error comes after the node has joined the tree: it can still be found there, at the
    // position it was given.
    Node* left = tree->SceneRoot().Find("Bad");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->position, (Vector3{7, 8, 0}));
    engine::platform::ScreenMetrics::Main().Reset();
}

// A button with the scale behaviour as the templates bind it: held, enter, exit and up.
struct ScaledButton {
    Node* node = nullptr;
    Node* caption = nullptr;
    ButtonSpriteScale* scale = nullptr;
};

// Builds button and caption as siblings, so the caption does not inherit the button's scale and
// has to be scaled by the behaviour itself. The pointers returned belong to the tree and are good
// only as long as their nodes live. No frame runs in here, which leaves the caller time to change
// fields before the resting scale is read.
ScaledButton MakeScaledButton(engine::scene::SceneTree& tree, float restingScale) {
    ScaledButton b;
    Node& group = tree.SceneRoot().CreateChild("Group");
    b.node = &group.CreateChild("Button");
    b.node->size = {300, 120};
    b.node->scale = {restingScale, restingScale, restingScale};
    b.node->AddComponent<engine::ui::Image>();
    auto& button = b.node->AddComponent<engine::ui::Button>();
    // Bindings name the component and method as text, so they can be written before the
    // ButtonSpriteScale is added further down.
    button.onPointerHeld = {{"ButtonSpriteScale", "CustomMousePressed"}};
    button.onPointerEnter = {{"ButtonSpriteScale", "CustomMouseEnter"}};
    button.onPointerExit = {{"ButtonSpriteScale", "CustomMouseLeave"}};
    button.onPointerUp = {{"ButtonSpriteScale", "CustomMouseUp"}};
    b.caption = &group.CreateChild("Caption");
    auto& text = b.caption->AddComponent<engine::ui::Text>();
    b.scale = &b.node->AddComponent<ButtonSpriteScale>();
    b.scale->textMesh = &text;
    return b;
}

TEST_F(ButtonWidgetsTest, ScaleButtonShrinksOneSingleFloatStepPerHeldFrameAndGrowsBackAfterRelease) {
    ScaledButton b = MakeScaledButton(*tree, 1.0f);
    Frame();
    EXPECT_EQ(b.scale->scaleSpriteMin, 0.9f);
    // The minimum is 0.9 of the resting scale and the step a quarter of the way there. In floats 1
    // - 0.9f is 0.100000024, and a quarter of that is 0.025000006.
    EXPECT_EQ(b.scale->scaleSpriteStep, 0.025000006f);

    // No release is sent until after the loop, so the button counts as held in each of the seven
    // frames.
    Finger(Type::FingerDown, {0, 0});
    // Four held frames leave it a hair above the minimum; the fifth goes one step below, then it stays.
    std::vector<float> pressed;
    for (int i = 0; i < 7; ++i) {
        Frame();
        pressed.push_back(b.node->scale.x);
    }
    float expected = 1.0f;
    for (int i = 0; i < 5; ++i) {
        // Subtracted one step at a time, because the rounding of each float subtraction is part of
        // the expected value. Without rounding, four steps would land exactly on 0.9f and the
        // fifth would not happen.
        expected -= 0.025000006f;
        EXPECT_EQ(pressed[i], expected) << i;
    }
    EXPECT_GT(pressed[3], 0.9f);
    EXPECT_EQ(pressed[4], 0.8750001f);
    EXPECT_EQ(pressed[6], 0.8750001f);
    EXPECT_EQ(b.caption->scale.x, 0.8750001f);  // the caption follows its own steps
    EXPECT_EQ(b.node->scale.y, b.node->scale.x);
    EXPECT_EQ(b.node->scale.z, b.node->scale.x);

    Finger(Type::FingerUp, {0, 0});
    // The cap of 20 frames ends the loop if the button never grows back; the count of 5 then fails
    // instead of the test hanging.
    int frames = 0;
    do {
        Frame();
        ++frames;
    } while (b.node->scale.x < 1.0f && frames < 20);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(b.node->scale.x, 1.0f);
    EXPECT_EQ(b.caption->scale.x, 1.0f);
}

TEST_F(ButtonWidgetsTest, ScaleButtonWithoutCaptionAndOtherRestingScalesStillWork) {
    ScaledButton b = MakeScaledButton(*tree, 2.0f);
    // Cleared before the first frame, so the behaviour never runs with a caption in this test.
    b.scale->textMesh = {};
    Frame();
    EXPECT_EQ(b.scale->scaleSpriteMin, 2.0f * 0.9f);
    // With a resting scale of 2 the minimum is 1.8 and the step 0.2 / 4 = 0.05, so one press gives
    // 1.95 and a single frame after leaving is enough to return to 2.
    EXPECT_EQ(b.scale->scaleSpriteStep, (2.0f - 2.0f * 0.9f) * 0.25f);
    b.scale->CustomMousePressed();
    EXPECT_EQ(b.node->scale.x, 2.0f - b.scale->scaleSpriteStep);
    EXPECT_EQ(b.caption->scale.x, 1.0f);
    b.scale->CustomMouseLeave();
    Frame();
    EXPECT_EQ(b.node->scale.x, 2.0f);
}

TEST_F(ButtonWidgetsTest, ColourButtonTintsWhilePressedOrHoveredAndRestoresTheFirstFrameColour) {
    Node& node = tree->SceneRoot().CreateChild("Tinted");
    auto& image = node.AddComponent<engine::ui::Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto& tint = node.AddComponent<game::ButtonSpriteColor>();
    tint.ColorOnPressed = {1, 0, 0, 1};
    // The colour to restore is taken in this frame, so the image needs its own colour before it.
    Frame();
    image.color = {0, 1, 0, 1};  // set after the first frame: not what it returns to
    const Color original{0.2f, 0.4f, 0.6f, 1.0f};
    tint.CustomMouseDown();
    EXPECT_EQ(image.color, (Color{1, 0, 0, 1}));
    tint.CustomMouseUp();
    EXPECT_EQ(image.color, original);
    tint.CustomMouseEnter();
    EXPECT_EQ(image.color, (Color{1, 0, 0, 1}));
    tint.CustomMouseLeave();
    EXPECT_EQ(image.color, original);
}

TEST_F(ButtonWidgetsTest, SwitchButtonFlipsBetweenItsTwoPictures) {
    struct Case {
        const char* start;
        std::vector<std::string> afterClicks;
    };
    const Case cases[] = {
        {"icon_music_on", {"icon_music_off", "icon_music_on"}},
        {"icon_music_off", {"icon_music_on", "icon_music_off"}},
        {"icon_help", {"icon_music_on", "icon_music_off"}},  // neither: the first click shows "on"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Node& node = tree->SceneRoot().CreateChild("Switch");
        // Kept out of the tree until both picture names are set, because they are looked up on
        // entry: spriteIdOn is already filled right after AddChild, with no frame in between. The
        // references to image and flip stay good, since only ownership of the node moves.
        auto detached = std::make_unique<Node>("Switch");
        auto& image = detached->AddComponent<engine::ui::Image>();
        image.sprite = c.start;
        auto& flip = detached->AddComponent<game::ButtonSpriteSwitch>();
        flip.spriteNameOn = "icon_music_on";
        flip.spriteNameOff = "icon_music_off";
        node.AddChild(std::move(detached));
        EXPECT_EQ(flip.spriteIdOn, "icon_music_on");
        for (const std::string& shown : c.afterClicks) {
            flip.CustomMouseClick();
            EXPECT_EQ(image.sprite, shown);
        }
    }
    auto missing = std::make_unique<Node>("Missing");
    missing->AddComponent<engine::ui::Image>();
    auto& flip = missing->AddComponent<game::ButtonSpriteSwitch>();
    flip.spriteNameOn = "no_such_picture";
    flip.spriteNameOff = "icon_music_off";
    // An unknown picture name is reported when the node enters the tree, not at the first click.
    EXPECT_THROW(tree->AddToScene(std::move(missing)), std::runtime_error);
}

TEST_F(ButtonWidgetsTest, GenericAndMessageButtonsClickWithTheStandardSound) {
    Node& node = tree->SceneRoot().CreateChild("Buttons");
    node.size = {200, 100};
    auto& button = node.AddComponent<engine::ui::Button>();
    button.onClick = {{"ButtonGeneric", "CustomMouseClick"}, {"ButtonPopupMessage", "CustomMouseClick"}};
    node.AddComponent<game::ButtonGeneric>();
    node.AddComponent<game::ButtonPopupMessage>();
    ASSERT_TRUE(button.Press());
    // One press runs both bindings, and each component plays the click itself, hence two entries.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Click1", "Click1"}));
}

}  // namespace
