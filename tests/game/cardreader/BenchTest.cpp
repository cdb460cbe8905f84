/*
 * Runs the card reader's bench components on a live scene tree with simulated fingers and checks
 * the classes, markers, sizes and anchor points they produce. The rig sets up the shared input,
 * clock and screen metrics, makes its tree the current one and hands out a wired reader; tests
 * queue finger events and then run frames. Positions go through three scales: 1080 x 1920 pixels,
 * 720 x 1280 layout units centred on the screen, and world units of 100 layout units each.
 * Components are configured before they join the scene, because that is when they may start work.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/cardreader/bench/ConfigTest.h"
#include "game/cardreader/bench/ConfigTest1.h"
#include "game/cardreader/bench/TestAnchor.h"
#include "game/cardreader/bench/TestDot.h"
#include "game/cardreader/bench/TestSize.h"
#include "game/core/MyUtil.h"

using engine::input::Input;
using engine::input::InputEvent;
using engine::scene::Color;
using engine::scene::Handle;
using engine::scene::Node;
using engine::scene::SceneTree;
using engine::scene::TemplateRef;
using engine::scene::Vector2;
using engine::ui::Image;
using engine::ui::Text;
using game::ConfigTest1;
using game::MyUtil;
using game::TestDot;

namespace {

constexpr Color WHITE{1, 1, 1, 1};

// The bench components on a live tree, 1080 x 1920 pixels at 420 dpi, driven through the real frame step.
class BenchRig {
public:
    BenchRig() {
        // Runs for every rig, so registration has to tolerate repeated calls.
        game::RegisterGameTypes();
        MyUtil::Reset();
        Input::Main().Reset();
        Input::Main().SetScreenPixels(1080, 1920);
        auto& metrics = engine::platform::ScreenMetrics::Main();
        metrics.Reset();
        metrics.SetPixelSize(1080, 1920);
        metrics.SetDpi(420.0f);
        engine::time::Clock::Main().Reset();
        SceneTree::SetCurrent(&tree);
        // The empty loader makes LoadSceneNow yield a scene without content, so a test finds only
        // the nodes it adds itself.
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("CardBench");
        tree.SetScreenSize({720, 1280});

        // The template stays outside the tree: searches below the scene root find the markers made
        // from it, but not the template.
        auto& image = dotTemplate.AddComponent<Image>();
        image.color = {0.1f, 0.2f, 0.3f, 1.0f};
        auto& number = dotTemplate.CreateChild("Number").AddComponent<Text>();
        auto& dot = dotTemplate.AddComponent<TestDot>();
        dot.slicedSprite = &image;
        dot.textMesh = &number;
    }
    ~BenchRig() {
        Input::Main().Reset();
        // This runs before the members are destroyed, so the current tree never points at one that
        // is going away.
        SceneTree::SetCurrent(nullptr);
    }

    // A bench screen shifted and scaled, so marker placement has to undo its parent's transform.
    ConfigTest1& AddReader() {
        auto screen = std::make_unique<Node>("Bench");
        // A marker below this node at layout x -160 needs the local x (-160 - 50) / 0.5 = -420.
        // Copying the touch position straight into the marker would therefore fail the position
        // checks.
        screen->position = {50, -30, 0};
        screen->scale = {0.5f, 0.5f, 1};
        auto& swatch = screen->CreateChild("Swatch").AddComponent<Image>();
        auto& log = screen->CreateChild("Log").AddComponent<Text>();
        auto& angle = screen->CreateChild("Angle").AddComponent<Text>();
        auto& reader = screen->AddComponent<ConfigTest1>();
        reader.sprite = &swatch;
        reader.textLog = &log;
        reader.textLogAngle = &angle;
        reader.templateTestDot = TemplateRef{"TestDot", &dotTemplate};
        // Ownership moves to the tree, but the node itself stays where it is, so the reference to
        // the reader remains valid.
        tree.AddToScene(std::move(screen));
        return reader;
    }

    void Down(std::int64_t finger, Vector2 at) {
        Input::Main().Push({InputEvent::Type::FingerDown, finger, at});
        lastAt[finger] = at;
    }
    // A lift needs a position too, so it repeats the place where the finger went down.
    void Up(std::int64_t finger) { Input::Main().Push({InputEvent::Type::FingerUp, finger, lastAt[finger]}); }
    void Frame() {
        // No pointer dispatch takes part: the reader gets its touches from the input itself. The
        // clock moves by a fixed sixtieth of a second, which keeps runs repeatable.
        Input::Main().BeginFrame();
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
        Input::Main().EndFrame();
    }
    // Lifts the fingers and runs the frame they end in and the first frame without touches.
    void Lift(const std::vector<std::int64_t>& fingers) {
        for (auto finger : fingers) Up(finger);
        Frame();
        Frame();
    }

    SceneTree tree;
    Node dotTemplate{"TestDot"};
    std::map<std::int64_t, Vector2> lastAt;
};

Image& SwatchOf(ConfigTest1& reader) { return *reader.sprite.Get(); }
TestDot& DotOf(ConfigTest1& reader, std::int64_t finger) {
    // A finger that never had a marker makes at() throw instead of adding an empty entry to the
    // map.
    return *reader.dots.at(finger).Get()->GetComponent<TestDot>();
}
Image& DotImage(TestDot& dot) { return *dot.slicedSprite.Get(); }
Text& DotText(TestDot& dot) { return *dot.textMesh.Get(); }

TEST(BenchTest, EveryAngleRangeOnBothHalvesIsAClassShownInTheFrameItIsSeen) {
    struct Case {
        const char* name;
        Vector2 lower, upper;
        // The flag is a pointer to a member, so each row names the one it expects. It is checked
        // besides the colour because isPurpleCard and isYellowCard both show COLOR_PIN_YELLOW.
        bool ConfigTest1::*flag;
        Color color;
        const char* angleText;
    };
    // The screen's middle is x 540, and both points of a row lie on the same side of it. The
    // borders are built from tangents: 82.842712 / 200 is tan 22.5 and 482.842712 / 200 is tan
    // 67.5. Their texts round halves to the even number, so 22.5 shows 22 and 67.5 shows 68. For
    // two points at equal height the angle is 0, not 180.
    const Case cases[] = {
        {"horizontal, left", {100, 500}, {300, 500}, &ConfigTest1::isRedCard, MyUtil::COLOR_PIN_RED, "Angle: 0"},
        {"horizontal, right", {700, 500}, {900, 500}, &ConfigTest1::isBlackCard, MyUtil::COLOR_PIN_BLACK, "Angle: 0"},
        {"exactly 22.5 rounds to even",
         {100, 200},
         {300, 282.842712f},
         &ConfigTest1::isRedCard,
         MyUtil::COLOR_PIN_RED,
         "Angle: 22"},
        {"rising right, left",
         {100, 200},
         {300, 400},
         &ConfigTest1::isPurpleCard,
         MyUtil::COLOR_PIN_YELLOW,
         "Angle: 45"},
        {"exactly 67.5 rounds to even",
         {700, 200},
         {900, 682.842712f},
         &ConfigTest1::isBlueCard,
         MyUtil::COLOR_PIN_BLUE,
         "Angle: 68"},
        {"vertical, left", {200, 400}, {200, 900}, &ConfigTest1::isPinkCard, MyUtil::COLOR_PIN_GREY, "Angle: 90"},
        {"vertical, right", {800, 400}, {800, 900}, &ConfigTest1::isOrangeCard, MyUtil::COLOR_PIN_PURPLE, "Angle: 90"},
        {"rising left, left",
         {300, 200},
         {100, 400},
         &ConfigTest1::isYellowCard,
         MyUtil::COLOR_PIN_YELLOW,
         "Angle: 135"},
        {"rising left, right",
         {900, 200},
         {700, 400},
         &ConfigTest1::isGreenCard,
         MyUtil::COLOR_PIN_GREEN,
         "Angle: 135"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BenchRig rig;
        auto& reader = rig.AddReader();
        // Finger 0 gets the upper point, so a reading that took the fingers in id order instead of
        // by height would be noticed.
        rig.Down(0, c.upper);
        rig.Down(1, c.lower);
        rig.Frame();
        EXPECT_EQ(SwatchOf(reader).color, c.color);
        EXPECT_TRUE(reader.*c.flag);
        EXPECT_EQ(reader.textLogAngle->GetText(), c.angleText);
        EXPECT_EQ(reader.amountTouches, 2);
        EXPECT_FALSE(reader.hasReadCard);
        EXPECT_TRUE(reader.isEnableCardReader);
    }
}

TEST(BenchTest, OneTouchOrNoneTurnsTheSwatchWhite) {
    BenchRig rig;
    auto& reader = rig.AddReader();
    rig.Down(0, {100, 500});
    rig.Down(1, {300, 500});
    rig.Frame();
    ASSERT_EQ(SwatchOf(reader).color, MyUtil::COLOR_PIN_RED);
    rig.Up(1);
    rig.Frame();  // the lifted finger still counts in the frame it ends
    EXPECT_EQ(SwatchOf(reader).color, MyUtil::COLOR_PIN_RED);
    rig.Frame();
    EXPECT_EQ(SwatchOf(reader).color, WHITE);
    EXPECT_EQ(reader.amountTouches, 1);
    rig.Down(1, {300, 500});
    rig.Frame();
    ASSERT_EQ(SwatchOf(reader).color, MyUtil::COLOR_PIN_RED);
    rig.Lift({0, 1});
    EXPECT_EQ(SwatchOf(reader).color, WHITE);
    EXPECT_EQ(reader.amountTouches, 0);
}

TEST(BenchTest, ThreeTouchesGetMarkersAndOnlyTheExtremesDecide) {
    BenchRig rig;
    auto& reader = rig.AddReader();
    // Finger 2 is lowest and finger 0 highest, so they become point1 and point2. They rise by 200
    // over 200, which is 45 degrees on the left half. Finger 1 lies furthest right, so choosing
    // the extremes by x would give another result.
    rig.Down(0, {300, 400});
    rig.Down(1, {1000, 300});  // between the others in height: ignored by the reading
    rig.Down(2, {100, 200});
    rig.Frame();
    EXPECT_EQ(reader.point1, (Vector2{100, 200}));
    EXPECT_EQ(reader.point2, (Vector2{300, 400}));
    EXPECT_TRUE(reader.isPurpleCard);
    EXPECT_EQ(reader.amountTouches, 3);
    ASSERT_EQ(reader.dots.size(), 3u);
    // Each marker sits on its touch, whatever the placement of the bench screen.
    const std::pair<std::int64_t, Vector2> expected[] = {{0, {-1.6f, -3.7333f}},
                                                         {1, {3.0667f, -4.4f}},
                                                         {2, {-2.9333f, -5.0667f}}};
    for (auto [finger, world] : expected) {
        auto at = engine::scene::WorldPosition(*reader.dots.at(finger).Get());
        EXPECT_NEAR(at.x, world.x, 1e-3) << finger;
        EXPECT_NEAR(at.y, world.y, 1e-3) << finger;
        EXPECT_EQ(DotText(DotOf(reader, finger)).GetText(), std::to_string(finger));
    }
    const std::string log = reader.textLog->GetText();
    // rfind with start 0 can match only at the beginning, so this tests a prefix.
    EXPECT_EQ(log.rfind("Width: 1080\nHeight: 1920\nDPI: 420\n", 0), 0u) << log;
    EXPECT_NE(log.find("\n ----- 1 ----- \nx: 1000\ny: 300\n"), std::string::npos) << log;
}

TEST(BenchTest, MarkersFadeEachTimeAllTouchesEndAndComeBackWhenTouchedAgain) {
    BenchRig rig;
    auto& reader = rig.AddReader();
    // Three rounds with a new finger each: the first marker fades three times.
    for (std::int64_t finger = 0; finger < 3; ++finger) {
        rig.Down(finger, {540, 960});
        rig.Frame();
        rig.Lift({finger});
    }
    // Each fade takes 0.4 and stops at 0. Finger 0 goes through 0.6 and 0.2 to 0 in three rounds,
    // finger 1 fades twice to 0.2, and finger 2 once to 0.6.
    const float alphas[] = {0.0f, 0.2f, 0.6f};
    for (std::int64_t finger = 0; finger < 3; ++finger) {
        auto& dot = DotOf(reader, finger);
        EXPECT_NEAR(DotImage(dot).color.a, alphas[finger], 1e-6) << finger;
        EXPECT_NEAR(DotText(dot).color.a, alphas[finger], 1e-6) << finger;
    }
    EXPECT_EQ(DotImage(DotOf(reader, 0)).color.a, 0.0f);  // exactly 0, not below

    Handle<Node> first = reader.dots.at(0);
    rig.Down(0, {1080, 1920});
    rig.Frame();
    EXPECT_EQ(reader.dots.at(0), first);  // the same marker, moved and opaque again
    EXPECT_EQ(DotImage(DotOf(reader, 0)).color.a, 1.0f);
    EXPECT_EQ(DotText(DotOf(reader, 0)).color.a, 1.0f);
    auto at = engine::scene::WorldPosition(*first.Get());
    // The pixel corner {1080, 1920} is the layout corner {360, 640}, again divided by 100.
    EXPECT_NEAR(at.x, 3.6f, 1e-4);
    EXPECT_NEAR(at.y, 6.4f, 1e-4);
}

TEST(BenchTest, ClearRemovesEveryMarkerAndNewTouchesMakeNewOnes) {
    BenchRig rig;
    auto& reader = rig.AddReader();
    rig.Down(0, {100, 100});
    rig.Down(1, {200, 200});
    rig.Frame();
    Handle<Node> old = reader.dots.at(0);
    // The map is empty at once, while the nodes are checked for removal only after the next frame.
    // No finger is lifted, so the same frame also makes the new markers.
    reader.OnClickClear();
    EXPECT_TRUE(reader.dots.empty());
    rig.Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(reader.dots.size(), 2u);  // the fingers still down get fresh markers
    std::vector<TestDot*> markers;
    // Counting in the scene, not in the map, would reveal an old marker that was dropped from the
    // map but left on the screen.
    rig.tree.SceneRoot().GetComponentsInChildren(markers);
    EXPECT_EQ(markers.size(), 2u);
}

TEST(BenchTest, MarkerColourFollowsTheFingerId) {
    game::RegisterGameTypes();
    const Color templateColor{0.1f, 0.2f, 0.3f, 1.0f};
    // Ids outside 0..6 keep the colour of the template. The last id does not fit in 32 bits: the
    // label has to show it in full, where a narrowed value would read 705032704.
    const std::pair<std::int64_t, Color> cases[] = {
        {0, MyUtil::COLOR_PIN_BLUE_OFF},
        {1, MyUtil::COLOR_PIN_GREEN_OFF},
        {2, MyUtil::COLOR_PIN_YELLOW},
        {3, MyUtil::COLOR_PIN_RED},
        {4, MyUtil::COLOR_PIN_YELLOW},
        {5, MyUtil::COLOR_PIN_PURPLE},
        {6, MyUtil::COLOR_PIN_GREY},
        {7, templateColor},
        {-1, templateColor},
        {5000000000LL, templateColor},
    };
    for (auto [finger, color] : cases) {
        Node node("Dot");
        auto& image = node.AddComponent<Image>();
        image.color = templateColor;
        auto& text = node.AddComponent<Text>();
        auto& dot = node.AddComponent<TestDot>();
        dot.slicedSprite = &image;
        dot.textMesh = &text;
        // Configure needs only the two pointers, so the node is used without a tree or a frame.
        dot.Configure(finger);
        EXPECT_EQ(image.color, color) << finger;
        EXPECT_EQ(text.GetText(), std::to_string(finger));
    }
}

TEST(BenchTest, RectangleIsFiftyByEightyMillimetresAtTheReportedDensity) {
    BenchRig rig;
    auto screen = std::make_unique<Node>("Metrics");
    auto& rect = screen->CreateChild("Rect").AddComponent<Image>();
    auto& log = screen->CreateChild("Log").AddComponent<Text>();
    auto& config = screen->AddComponent<game::ConfigTest>();
    config.sprite = &rect;
    config.textLog = &log;
    rig.tree.AddToScene(std::move(screen));
    rig.Frame();
    // 420 dpi on 1080 pixels: 50 mm = 826.77 pixels = 551.18 layout units.
    EXPECT_NEAR(rect.GetNode().size.x, 551.1811f, 1e-3);
    // The height follows the same way: 80 mm / 25.4 x 420 dpi is 1322.83 pixels, and 720 / 1080 of
    // that is 881.89 units. The log is compared as a whole, so the number format counts too.
    EXPECT_NEAR(rect.GetNode().size.y, 881.8898f, 1e-3);
    EXPECT_EQ(log.GetText(),
              "\nwidthInches: 1.968504\nheightInches: 3.1496062\ndpi: 420\nwidthPixel: 826.77167\nheightPixel: "
              "1322.8346\nScreenWidth: 1080\nRatio: 0.6666667");
}

TEST(BenchTest, DensitySwitchAlternatesBetweenThePlatformAndTheFixedDensity) {
    BenchRig rig;
    auto screen = std::make_unique<Node>("Size");
    auto& rect = screen->CreateChild("Rect").AddComponent<Image>();
    auto& log = screen->CreateChild("Log").AddComponent<Text>();
    auto& label = screen->CreateChild("Dpi").AddComponent<Text>();
    auto& size = screen->AddComponent<game::TestSize>();
    size.sprite = &rect;
    size.textLog = &log;
    size.textDpi = &label;
    rig.tree.AddToScene(std::move(screen));
    rig.Frame();

    struct Step {
        const char* label;
        float dpi;
        float width;
    };
    // At 189 dpi the 50 mm become 372.05 pixels, or 248.03 layout units. The third row shows that
    // a second click returns to the platform's density instead of moving on.
    const Step steps[] = {{"Original", 420, 551.1811f}, {"Do site", 189, 248.0315f}, {"Original", 420, 551.1811f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The first round checks the state after start-up, before any click. Later rounds run no
        // frame, so the click itself has to update label, rectangle and log.
        if (i > 0) size.OnClickChange();
        EXPECT_EQ(label.GetText(), steps[i].label);
        EXPECT_EQ(size.dpi, steps[i].dpi);
        EXPECT_EQ(size.isOriginal, i != 1);
        EXPECT_NEAR(rect.GetNode().size.x, steps[i].width, 1e-3);
        // 80 mm / 50 mm is 1.6, whatever the density.
        EXPECT_NEAR(rect.GetNode().size.y / rect.GetNode().size.x, 1.6f, 1e-5);
        EXPECT_EQ(log.GetText().rfind("Width: 1080\nHeight: 1920\nDPI: " + std::to_string(int(steps[i].dpi)) + "\n\n",
                                      0),
                  0u);
    }
    EXPECT_NE(log.GetText().find("\nRatio: 0.6666667"), std::string::npos);
}

TEST(BenchTest, AnchorsLandOnTheNinePointsOfA1080By1920Screen) {
    using Type = game::Anchor::AnchorType;
    const std::pair<Type, Vector2> cases[] = {
        {Type::TopLeft, {-3.6f, 6.4f}},     {Type::TopCenter, {0, 6.4f}},     {Type::TopRight, {3.6f, 6.4f}},
        {Type::Left, {-3.6f, 0}},           {Type::Center, {0, 0}},           {Type::Right, {3.6f, 0}},
        {Type::BottomLeft, {-3.6f, -6.4f}}, {Type::BottomCenter, {0, -6.4f}}, {Type::BottomRight, {3.6f, -6.4f}},
    };
    for (auto [type, world] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        BenchRig rig;
        // Resetting the device for each case ensures that KeepScreenOn can only come from the
        // anchor under test.
        engine::platform::Device::Main().Reset();
        // Inside a shifted, scaled parent: the world point is reached all the same, z is kept.
        auto holder = std::make_unique<Node>("Holder");
        // To reach the top right corner, layout {360, 640}, the pin needs the local position {(360
        // - 40) / 0.8, (640 - 70) / 0.8} = {400, 712.5}.
        holder->position = {40, 70, 0};
        holder->scale = {0.8f, 0.8f, 1};
        auto& node = holder->CreateChild("Pin");
        node.position.z = 2.0f;
        node.AddComponent<game::TestAnchor>().anchorType = type;
        // The anchor does its work while joining the scene, so its type has to be set before and
        // no frame follows.
        rig.tree.AddToScene(std::move(holder));
        auto& anchor = *node.GetComponent<game::TestAnchor>();
        // These are half the layout's width and height in world units: 360 / 100 and 640 / 100.
        EXPECT_FLOAT_EQ(anchor.vistaWidth, 3.6f);
        EXPECT_FLOAT_EQ(anchor.vistaHeight, 6.4f);
        auto at = engine::scene::WorldPosition(node);
        EXPECT_NEAR(at.x, world.x, 1e-4);
        EXPECT_NEAR(at.y, world.y, 1e-4);
        EXPECT_EQ(node.position.z, 2.0f);
        EXPECT_TRUE(engine::platform::Device::Main().KeepScreenOn());
    }
}

TEST(BenchTest, AnAnchorTypeOutsideTheNineIsAnError) {
    BenchRig rig;
    auto node = std::make_unique<Node>("Pin");
    node->position = {12, 34, 0};
    node->AddComponent<game::TestAnchor>().anchorType = game::Anchor::AnchorType::TOTAL;
    try {
        // The error leaves through AddToScene itself, so the call has to stand inside the try
        // block.
        rig.tree.AddToScene(std::move(node));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "!!! ERRO !!! Anchor - Tipo de âncora inexistente");
    }
    // The pin is already in the tree when its anchor fails, and it has to keep its place there:
    // the type is rejected before anything moves.
    Node* pin = rig.tree.SceneRoot().Find("Pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->position, (engine::scene::Vector3{12, 34, 0}));
}

}  // namespace
