#include <cmath>
#include <string>
#include <vector>

#include "engine/input/HitTest.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"
#include "game/services/ButtonSpriteColor.h"
#include "game/services/Scroll.h"
#include "game/services/ScrollableAreaSnap.h"
#include "game/services/SliderGeneric.h"
#include "tests/game/services/ServicesFixture.h"

using engine::scene::Node;
using engine::scene::Vector3;
using game::Scroll;
using game::ScrollableAreaSnap;
using game::SliderGeneric;
using Type = engine::input::InputEvent::Type;

namespace {

class ScrollWidgetsTest : public ServicesFixture {
protected:
    // A knob travelling from world x -2 to 2 and a 400 × 40 pill bar (rounded ends of 20).
    SliderGeneric& MakeSlider() {
        Node& root = tree->SceneRoot().CreateChild("Slider");
        Node& bar = root.CreateChild("Bar");
        bar.size = {400, 40};
        bar.AddComponent<engine::ui::Shape>().cornerRadius = 20.0f;
        auto knobNode = std::make_unique<Node>("Knob");
        knobNode->size = {72, 72};
        knobNode->AddComponent<engine::ui::Collider>();
        auto& slider = knobNode->AddComponent<SliderGeneric>();
        slider.PosXMin = -2.0f;
        slider.PosXMax = 2.0f;
        slider.StatusBarGameObj = &bar;
        root.AddChild(std::move(knobNode));
        return slider;
    }
    void PointerAt(float worldX) {
        Finger(Type::FingerMove, {worldX * 100.0f, 0.0f});
        Frame();
    }
};

TEST_F(ScrollWidgetsTest, SliderKnobFollowsThePointerBetweenItsLimitsAndStretchesTheBar) {
    SliderGeneric& slider = MakeSlider();
    Node& bar = *slider.StatusBarGameObj.Get();
    Frame();
    EXPECT_EQ(slider.statusBarMinSize, 40.0f);
    EXPECT_EQ(slider.statusBarMaxSize, 400.0f);
    const float leftEdge = bar.position.x - bar.size.x * 0.5f;

    Finger(Type::FingerDown, {0, 0});
    Frame();
    slider.CustomMouseDown();
    EXPECT_EQ(slider.myBoxCollider->size.x, 72.0f * 5.0f);  // the finger keeps the knob while dragging
    EXPECT_EQ(slider.myBoxCollider->size.y, 72.0f * 5.0f);

    struct Case {
        float pointer, knob, bar;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 220.0f},   // the middle: empty bar plus half of the stretch
        {3.5f, 2.0f, 400.0f},   // beyond the maximum: stops there, bar full
        {-9.0f, -2.0f, 40.0f},  // beyond the minimum: bar just its two ends
        {1.0f, 1.0f, 310.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        PointerAt(c.pointer);
        EXPECT_NEAR(engine::scene::WorldPosition(slider.GetNode()).x, c.knob, 1e-5f);
        EXPECT_NEAR(bar.size.x, c.bar, 1e-3f);
        EXPECT_NEAR(bar.position.x - bar.size.x * 0.5f, leftEdge, 1e-3f);  // grows from its left end
        EXPECT_EQ(bar.size.y, 40.0f);
    }

    slider.CustomMouseUp();
    EXPECT_EQ(slider.myBoxCollider->size.x, 72.0f);
    PointerAt(-1.0f);  // no longer dragged: nothing follows
    EXPECT_NEAR(engine::scene::WorldPosition(slider.GetNode()).x, 1.0f, 1e-5f);
}

TEST_F(ScrollWidgetsTest, SliderWithoutTravelLeavesTheBarEmptyInsteadOfDividingByZero) {
    SliderGeneric& slider = MakeSlider();
    slider.PosXMax = slider.PosXMin;
    Frame();
    slider.CustomMouseDown();
    PointerAt(1.0f);
    EXPECT_EQ(engine::scene::WorldPosition(slider.GetNode()).x, -2.0f);
    EXPECT_EQ(slider.StatusBarGameObj->size.x, slider.statusBarMinSize);
}

// A slider given a track takes its limits from the track's ends; its value is the knob's place between
// them, set before it starts or after; a drag tells every change and, when let go, the final value.
TEST_F(ScrollWidgetsTest, SliderValueFollowsTheTrackAndTellsTheDrag) {
    SliderGeneric& slider = MakeSlider();
    Node& track = slider.GetNode().Parent()->CreateChild("Track");
    track.size = {300, 20};
    track.position = {50, 0, 0};
    slider.track = &track;
    slider.SetValue(0.25f);  // before the first frame: placed when the slider starts
    std::vector<float> drags;
    std::vector<float> releases;
    slider.onDrag = [&drags](float v) { drags.push_back(v); };
    slider.onRelease = [&releases](float v) { releases.push_back(v); };
    Frame();
    EXPECT_NEAR(slider.PosXMin, -1.0f, 1e-5f);
    EXPECT_NEAR(slider.PosXMax, 2.0f, 1e-5f);
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5f);
    EXPECT_NEAR(engine::scene::WorldPosition(slider.GetNode()).x, -0.25f, 1e-5f);
    EXPECT_TRUE(drags.empty()) << "placing the knob tells nobody";

    struct Case {
        float set, value;
    };
    const Case cases[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {1.7f, 1.0f}, {-3.0f, 0.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        slider.SetValue(c.set);
        EXPECT_NEAR(slider.Value(), c.value, 1e-5f) << c.set;
    }

    Finger(Type::FingerDown, {0, 0});
    Frame();
    slider.CustomMouseDown();
    PointerAt(2.0f);
    PointerAt(2.0f);  // no change: told once
    PointerAt(-0.4f);
    slider.CustomMouseUp();
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_NEAR(drags[0], 1.0f, 1e-5f);
    EXPECT_NEAR(drags[1], 0.2f, 1e-5f);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_NEAR(releases[0], 0.2f, 1e-5f);
    slider.CustomMouseUp();  // a release without a drag tells nothing
    EXPECT_EQ(releases.size(), 1u);
}

class ScrollTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Node& list = tree->SceneRoot().CreateChild("List");
        auto surfaceNode = std::make_unique<Node>("Surface");
        surfaceNode->size = {720, 1280};
        scroll = &surfaceNode->AddComponent<Scroll>();
        scroll->posYMin = 0.0f;
        scroll->posYMax = 5.0f;
        // An item on the item layer, with a pressed look to receive the forwarded release.
        Node& item = surfaceNode->CreateChild("Item");
        item.size = {600, 100};
        item.position = {0, -300, 0};
        item.layer = engine::input::HitTest::LayerFromName("LayerItem");
        itemImage = &item.AddComponent<engine::ui::Image>();
        itemImage->raycastTarget = false;  // the surface takes the pointer; the item takes forwarded taps
        item.AddComponent<engine::ui::Collider>();
        itemLook = &item.AddComponent<game::ButtonSpriteColor>();
        itemLook->ColorOnPressed = {1, 0, 0, 1};
        list.AddChild(std::move(surfaceNode));
        Frame();
    }
    float Y() const { return scroll->GetNode().position.y / 100.0f; }
    // A drag of the finger from y0 to y1 (layout units) over a number of frames, then lifted.
    void Drag(float y0, float y1, int frames) {
        Finger(Type::FingerDown, {0, y0});
        Frame();
        for (int i = 1; i <= frames; ++i) {
            Finger(Type::FingerMove, {0, y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(frames)});
            Frame();
        }
        Finger(Type::FingerUp, {0, y1});
        Frame();
    }
    Scroll* scroll = nullptr;
    engine::ui::Image* itemImage = nullptr;
    game::ButtonSpriteColor* itemLook = nullptr;
};

TEST_F(ScrollTest, FastUpwardDragFlingsOnSlowingDownUntilLittleIsLeft) {
    // Sampled at the tenth move (2 world units), released at 3: a pending movement of 1, of which the
    // frame of the release already moves 1 × 1/60 × 3 and keeps 1 / 1.1.
    Drag(0, 300, 15);
    EXPECT_NEAR(Y(), 3.0f + 3.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(scroll->deltaY, 1.0f / 1.1f, 1e-5f);
    EXPECT_FALSE(scroll->isCorrecting);
    float previousDelta = scroll->deltaY;
    float previousY = Y();
    int frames = 0;
    while (std::fabs(scroll->deltaY) > 0.1f && frames < 1000) {
        Frame();
        ++frames;
        EXPECT_GT(Y(), previousY);
        EXPECT_NEAR(scroll->deltaY, previousDelta / 1.1f, 1e-6f);
        previousDelta = scroll->deltaY;
        previousY = Y();
    }
    EXPECT_LE(std::fabs(scroll->deltaY), 0.1f);
    Frames(5);
    EXPECT_EQ(Y(), previousY);  // stopped
}

TEST_F(ScrollTest, ReleasedPastALimitSpringsBackToIt) {
    struct Case {
        float from, to, limit;
    };
    const Case cases[] = {{0, 700, 5.0f}, {0, -300, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        scroll->GetNode().position.y = 0;
        Drag(c.from, c.to, 30);
        EXPECT_TRUE(scroll->isCorrecting);
        Frames(300);
        EXPECT_NEAR(Y(), c.limit, 0.1f);
        EXPECT_LE(std::fabs(scroll->deltaY), 0.1f);
    }
}

TEST_F(ScrollTest, TapWithoutVerticalMovementReachesTheItemUnderTheFingerAndDoesNotScroll) {
    struct Case {
        float moved, y;  // layout units the finger moves; the scroll's world y after
    };
    const Case cases[] = {{0.0f, 0.0f}, {5.0f, 0.05f}};  // under 0.1 world units: a tap, no fling
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        scroll->GetNode().position.y = 0;
        itemLook->CustomMouseDown();
        ASSERT_EQ(itemImage->color, (engine::scene::Color{1, 0, 0, 1}));
        Drag(-300, -300 + c.moved, 1);
        EXPECT_EQ(itemImage->color, (engine::scene::Color{1, 1, 1, 1}));  // its CustomMouseUp ran
        Frames(10);
        EXPECT_NEAR(Y(), c.y, 1e-5f);
    }

    itemLook->CustomMouseDown();
    Drag(200, 205, 1);  // a tap beside the item reaches nothing
    EXPECT_EQ(itemImage->color, (engine::scene::Color{1, 0, 0, 1}));
}

TEST_F(ScrollWidgetsTest, PageDotsAreCentredAndMarkThePageNearestToTheContent) {
    Node dot("Dot");
    dot.size = {32, 32};
    dot.AddComponent<engine::ui::Image>().sprite = "page_dot_off";
    Node& host = tree->SceneRoot().CreateChild("Pages");
    Node& content = host.CreateChild("Content");
    content.position = {-690, 0, 0};  // nearer to page 2 (-7.2) than to page 1 (0)
    auto snapNode = std::make_unique<Node>("Dots");
    auto& snap = snapNode->AddComponent<ScrollableAreaSnap>();
    snap.templateDotPage = {"Dot", &dot};
    snap.positions = {0.0f, -7.2f, -14.4f};
    snap.content = &content;
    host.AddChild(std::move(snapNode));
    Frame();

    auto shown = [&snap] {
        std::string marks;
        for (auto& d : snap.dots) marks += d->sprite == "page_dot_on" ? 'X' : '.';
        return marks;
    };
    ASSERT_EQ(snap.dots.size(), 3u);
    const float expectedX[] = {-30.0f, 0.0f, 30.0f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(snap.dots[i]->GetNode().position.x, expectedX[i], 1e-4f);
    EXPECT_EQ(shown(), ".X.");
    EXPECT_EQ(snap.indexMostNear, 1);

    struct Case {
        float contentX;
        const char* marks;
    };
    const Case cases[] = {{-1440, "..X"}, {-360, "X.."}, {-1000, ".X."}, {50, "X.."}};  // -360: a tie, lower wins
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentX);
        content.position.x = c.contentX;
        Frame();
        EXPECT_EQ(shown(), c.marks);
    }
    snap.ChangeDotMark(2);
    EXPECT_EQ(shown(), "..X");
}

}  // namespace
