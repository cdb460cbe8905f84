/*
 * Runs tweens against a small scene tree in simulated time and checks what they write to nodes,
 * when they call back and when they end silently. A test starts tweens through the shared
 * TweenService, moves time with Frames() and reads the node fields, the callback count and
 * Count(). Clock and service are shared by the whole process, so the fixture resets both. A run
 * needs its duration times 60 in frames, and the tests add at least one spare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"

using namespace engine::scene;
using engine::anim::TweenOptions;
using engine::anim::TweenService;
using engine::time::Clock;

namespace {

class Owner : public Component {
    MAQ_COMPONENT(Owner)
};

class TweenServiceTest : public ::testing::Test {
protected:
    // The service is emptied and attached to this test's tree before the nodes are made, so no
    // tween of an earlier test runs on into this one.
    void SetUp() override {
        Clock::Main().Reset();
        TweenService::Main().Clear();
        TweenService::Install(tree);
        target = &tree.SceneRoot().CreateChild("Paper");
        owner = &tree.SceneRoot().CreateChild("Machine").AddComponent<Owner>();
    }
    // Runs before the fixture's members are destroyed, so the tweens are dropped while the tree
    // still exists.
    void TearDown() override { TweenService::Main().Clear(); }
    // Time moves before the step, so the step works with the new frame's time. Frames(30) is half
    // a second of game time while the time scale is 1.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Clock::Main().Advance(1.0 / 60.0);
            tree.Step();
        }
    }
    SceneTree tree;
    Node* target = nullptr;
    Owner* owner = nullptr;
};

// One case per animated property: how to start it and how to read what it drives.
struct PropertyCase {
    std::string name;
    std::function<void(TweenService&, Owner&, Node&, TweenOptions)> start;
    std::function<float(const Node&)> read;
    // What a new node holds, since no case sets it first: 0 for a position, 1 for scale and alpha.
    float startValue;
    float finalValue;
};

TEST_F(TweenServiceTest, EachPropertyRunsLinearlyByDefaultEndsExactlyThenCallsBackOnce) {
    const std::vector<PropertyCase> cases = {
        {"Move",
         [](auto& s, auto& o, auto& n, auto opt) {
             s.Move(o, n, {0, 960, 0}, 1.5f, opt);
         },
         [](const Node& n) { return n.position.y; }, 0.0f, 960.0f},
        {"MoveY", [](auto& s, auto& o, auto& n, auto opt) { s.MoveY(o, n, -1080, 1.5f, opt); },
         [](const Node& n) { return n.position.y; }, 0.0f, -1080.0f},
        {"MoveX", [](auto& s, auto& o, auto& n, auto opt) { s.MoveX(o, n, 720, 1.5f, opt); },
         [](const Node& n) { return n.position.x; }, 0.0f, 720.0f},
        {"Scale", [](auto& s, auto& o, auto& n, auto opt) { s.Scale(o, n, 0.45f, 1.5f, opt); },
         [](const Node& n) { return n.scale.z; }, 1.0f, 0.45f},
        {"Alpha", [](auto& s, auto& o, auto& n, auto opt) { s.Alpha(o, n, 0.0f, 1.5f, opt); },
         [](const Node& n) { return n.tint.a; }, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node& node = tree.SceneRoot().CreateChild(c.name);
        int calls = 0;
        float valueAtCall = -1.0f;
        // The callback refers to variables of this loop pass, so the tween has to end within the
        // pass.
        c.start(TweenService::Main(), *owner, node, {.onComplete = [&] {
                    ++calls;
                    valueAtCall = c.read(node);
                }});
        Frames(45);  // 0.75 s: half way
        // The run lasts 90 frames, so one frame is about 1.1% of the way and the 2% margin allows
        // for one: for Move, 480 give or take 19.2.
        EXPECT_NEAR(c.read(node), (c.startValue + c.finalValue) / 2, std::abs(c.finalValue - c.startValue) * 0.02f);
        EXPECT_EQ(calls, 0);
        Frames(46);
        EXPECT_EQ(c.read(node), c.finalValue);
        // The callback read the node itself, so the final value was in place before the call.
        EXPECT_EQ(valueAtCall, c.finalValue);
        Frames(10);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(TweenService::Main().Count(), 0u);
}

TEST_F(TweenServiceTest, OneAxisMoveLeavesTheOtherAxesFree) {
    target->position = {5, 10, 0};
    TweenService::Main().MoveY(*owner, *target, 110, 1.0f);
    Frames(30);
    target->position.x = 42;  // other code moves x meanwhile
    Frames(40);
    // Had the tween written the whole vector, x would be back at 5.
    EXPECT_EQ(target->position, (Vector3{42, 110, 0}));
}

TEST_F(TweenServiceTest, DelayWaitsInGameTimeAndTheStartValueIsReadWhenItBegins) {
    TweenService::Main().Scale(*owner, *target, 2.0f, 1.0f, {.delay = 0.8f});
    Frames(30);
    EXPECT_EQ(target->scale.x, 1.0f);
    target->scale = {0.5f, 0.5f, 0.5f};  // changed during the delay
    Clock::Main().SetTimeScale(0.0f);
    // At time scale 0 these frames take nothing off the delay, which has 18 of its 48 frames left.
    Frames(600);
    EXPECT_EQ(target->scale.x, 0.5f);
    Clock::Main().SetTimeScale(1.0f);
    Frames(18 + 30);  // the delay ends at 0.8 s of game time; then half way
    // From the changed start of 0.5, half way to 2 is 1.25; from the scale at the call, 1, it
    // would be 1.5.
    EXPECT_NEAR(target->scale.x, 1.25f, 0.03f);
    Frames(31);
    EXPECT_EQ(target->scale.x, 2.0f);
}

TEST_F(TweenServiceTest, CustomCurveShapesTheProgress) {
    TweenService::Main().MoveX(*owner, *target, 100, 1.0f, {.curve = [](float t) { return t * t; }});
    Frames(30);
    // Half way gives 0.5 * 0.5 = 0.25 of 100. One frame less would give about 23.4, outside the
    // margin.
    EXPECT_NEAR(target->position.x, 25.0f, 0.5f);
    Frames(31);
    EXPECT_EQ(target->position.x, 100.0f);
}

// How a tween loses its owner or target before the end.
struct EndCase {
    std::string name;
    std::function<void(Owner&, Node& target)> act;
};

TEST_F(TweenServiceTest, TweenEndsSilentlyWhenItsOwnerOrTargetGoes) {
    const std::vector<EndCase> cases = {
        {"owner node destroyed", [](Owner& o, Node&) { o.GetNode().Destroy(); }},
        {"owner disabled", [](Owner& o, Node&) { o.SetEnabled(false); }},
        {"owner deactivated then reactivated",
         [](Owner& o, Node&) {
             o.GetNode().SetActive(false);
             // A step passes while the owner is inactive; the tween must stay ended although the
             // owner is back before the next frame.
             o.GetNode().Tree()->Step();
             o.GetNode().SetActive(true);
         }},
        {"target destroyed", [](Owner&, Node& t) { t.Destroy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node& paper = tree.SceneRoot().CreateChild("Paper");
        Owner& machine = tree.SceneRoot().CreateChild("Machine").AddComponent<Owner>();
        int calls = 0;
        TweenService::Main().MoveY(machine, paper, 100, 1.0f, {.onComplete = [&] { ++calls; }});
        Frames(30);
        float where = paper.position.y;
        // The handle turns false once its node is destroyed, so the position is compared just
        // where the target is still alive.
        Handle<Node> paperHandle(&paper);
        c.act(machine, paper);
        Frames(120);
        EXPECT_EQ(calls, 0);
        if (paperHandle) {
            EXPECT_EQ(paperHandle->position.y, where);
        }
        EXPECT_EQ(TweenService::Main().Count(), 0u);
    }
}

TEST_F(TweenServiceTest, NodeOwnedTweenDiesWithItsNodeAndDuringItsDelay) {
    int calls = 0;
    Handle<Node> paper(target);
    // The node is owner and target at once, and goes after 10 of the delay's 30 frames, before the
    // fade begins.
    TweenService::Main().Alpha(*target, *target, 0.0f, 1.0f, {.delay = 0.5f, .onComplete = [&] { ++calls; }});
    Frames(10);
    target->Destroy();
    Frames(120);
    EXPECT_FALSE(paper);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenService::Main().Count(), 0u);
}

TEST_F(TweenServiceTest, CancelStopsWithoutCallbackAndCompletionCanChainANewTween) {
    int calls = 0;
    auto id = TweenService::Main().MoveX(*owner, *target, 100, 1.0f, {.onComplete = [&] { ++calls; }});
    EXPECT_TRUE(TweenService::Main().IsRunning(id));
    Frames(10);
    TweenService::Main().Cancel(id);
    EXPECT_FALSE(TweenService::Main().IsRunning(id));
    Frames(100);
    EXPECT_EQ(calls, 0);

    std::vector<std::string> order;
    // The next tween starts inside the callback of the one that ends. Each takes 30 frames, so
    // after 40 the first has called back and the second is under way.
    TweenService::Main().MoveY(*owner, *target, 50, 0.5f, {.onComplete = [&] {
        order.push_back("up");
        EXPECT_EQ(target->position.y, 50.0f);
        TweenService::Main().MoveY(*owner, *target, 0, 0.5f, {.onComplete = [&] { order.push_back("down"); }});
    }});
    Frames(40);
    EXPECT_EQ(order, (std::vector<std::string>{"up"}));
    Frames(40);
    EXPECT_EQ(order, (std::vector<std::string>{"up", "down"}));
    EXPECT_EQ(target->position.y, 0.0f);
}

TEST_F(TweenServiceTest, ZeroDurationWritesTheTargetWhenItBegins) {
    int calls = 0;
    TweenService::Main().Scale(*owner, *target, 0.0f, 0.0f, {.onComplete = [&] { ++calls; }});
    Frames(1);
    EXPECT_EQ(target->scale, (Vector3{0, 0, 0}));
    EXPECT_EQ(calls, 1);
}

// The node knows the scale its tweens head for from the moment one is started (its delay included) until
// the last one ends: the latest started one's, then none once they completed or were cancelled.
TEST_F(TweenServiceTest, ANodeKnowsTheScaleItsTweensHeadFor) {
    auto& tweens = TweenService::Main();
    EXPECT_FALSE(target->scaleHeading);
    tweens.Scale(*owner, *target, 1.8f, 0.5f, {.delay = 0.5f});
    ASSERT_TRUE(target->scaleHeading);
    EXPECT_EQ(target->scaleHeading->x, 1.8f);
    Frames(10);
    EXPECT_EQ(target->scale.x, 1.0f) << "still waiting";
    ASSERT_TRUE(target->scaleHeading);
    const auto later = tweens.Scale(*owner, *target, 2.0f, 2.0f, {.delay = 0.7f});
    EXPECT_EQ(target->scaleHeading->x, 2.0f);
    // Takes the first tween past its end at frame 60. That end must not clear the heading, which
    // belongs to the later one.
    Frames(60);
    ASSERT_TRUE(target->scaleHeading) << "the later one still runs";
    EXPECT_EQ(target->scaleHeading->x, 2.0f);
    tweens.Cancel(later);
    Frames(1);
    EXPECT_FALSE(target->scaleHeading);

    // Ends after 6 of the 12 frames, while the one-second alpha tween still runs.
    tweens.Scale(*owner, *target, 0.5f, 0.1f);
    tweens.Alpha(*owner, *target, 0.0f, 1.0f);
    Frames(12);
    EXPECT_EQ(target->scale.x, 0.5f);
    EXPECT_FALSE(target->scaleHeading) << "completed; another property's tween does not count";
}

}  // namespace
