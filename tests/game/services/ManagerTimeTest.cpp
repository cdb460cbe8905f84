/*
 * Checks pausing, delayed calls and scene survival by driving a bare SceneTree by hand, without
 * the full app. Time moves only through Frame, which advances the main clock and then steps the
 * tree, so waits can be counted in frames of 1/60 second. Call starts a routine on the current
 * caller, and its callback appends a name to fired, which the tests compare for both content and
 * order. The last test needs no tree: it resumes a DelayedCall directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/services/ManagerTime.h"

using namespace engine::scene;
using engine::time::Clock;
using game::ManagerTime;

namespace {

// A scene component that starts delayed calls on itself.
class Caller : public Component {
    MAQ_COMPONENT(Caller)
};

class ManagerTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main clock is shared by the whole process, so time and scale left by an earlier test
        // must not leak into this one.
        Clock::Main().Reset();
        // Runs on each scene switch. The old Caller goes with its scene, so caller must be pointed
        // at a new one before Call is used again.
        tree.SetSceneLoader([this](SceneTree& t, const std::string&) {
            ManagerTime::ResetForNewScene();
            caller = &t.SceneRoot().CreateChild("Screen").AddComponent<Caller>();
        });
        manager = &tree.SceneRoot().CreateChild("ManagerTime").AddComponent<ManagerTime>();
        caller = &tree.SceneRoot().CreateChild("Screen").AddComponent<Caller>();
        Frame();
    }
    void Frame() {
        Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The callback runs in a later frame, when the argument may be gone, so it holds its own copy
    // of name.
    void Call(float seconds, const std::string& name) {
        caller->StartRoutine(
            ManagerTime::Instance->WaitSomeSecondsTo(seconds, [this, name] { fired.push_back(name); }));
    }
    SceneTree tree;
    ManagerTime* manager = nullptr;
    Caller* caller = nullptr;
    std::vector<std::string> fired;
};

TEST_F(ManagerTimeTest, FirstCopyIsTheInstanceAndSurvivesASecondCopyDestroysItsOwnNode) {
    EXPECT_EQ(ManagerTime::Instance, manager);
    EXPECT_TRUE(manager->GetNode().IsPersistent());
    EXPECT_EQ(manager->GetNode().Parent(), &tree.PersistentRoot());

    // The surplus copy is marked for destruction at once but removed only by the next frame. That
    // is why the reference can still be read before Frame, and why a Handle is needed to see
    // afterwards that the node has gone.
    Node& again = tree.SceneRoot().CreateChild("ManagerTime");
    again.AddComponent<ManagerTime>();  // the scene loaded a second time
    Handle<Node> second(&again);
    EXPECT_TRUE(again.IsDestroying());
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ManagerTime::Instance, manager);

    tree.RequestScene("MainMenu");
    Frame();
    EXPECT_EQ(ManagerTime::Instance, manager);
}

TEST_F(ManagerTimeTest, DelayedCallsFireOnceInOrderOfTheirWaitAndAZeroWaitLastsOneFrame) {
    // Started with the longest wait first, so the firing order cannot simply follow the starting
    // order.
    Call(0.2f, "0.2");
    Call(0.1f, "0.1");
    Call(0.0f, "0");
    EXPECT_TRUE(fired.empty());
    Frame();
    EXPECT_EQ(fired, (std::vector<std::string>{"0"}));
    Frames(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"0", "0.1", "0.2"}));
    EXPECT_EQ(tree.RoutineCount(), 0u);
}

TEST_F(ManagerTimeTest, PauseStopsGameTimeAndPendingCallsUntilContinue) {
    Call(0.5f, "late");
    Frames(15);  // a quarter of a second waited
    manager->Pause();
    EXPECT_TRUE(manager->isPaused());
    EXPECT_EQ(Clock::Main().TimeScale(), 0.0f);
    float frozen = Clock::Main().Time();
    Frames(600);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Clock::Main().Time(), frozen);

    manager->Continue();
    EXPECT_FALSE(manager->isPaused());
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    // 15 + 14 frames make 29/60, about 0.483 s, still short of 0.5. Two more make 31/60, about
    // 0.517 s. Checking on both sides of frame 30 keeps rounding from deciding the result.
    Frames(14);
    EXPECT_TRUE(fired.empty());
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"late"}));
}

TEST_F(ManagerTimeTest, WritingThePauseStateAlwaysSetsTheScale) {
    struct Case {
        float scaleBefore;
        bool write;
        float scaleAfter;
    };
    // The cases share one manager, so each starts from the pause state the previous one wrote. The
    // first writes false to a manager that is not paused, and the scale must still go from 0.5 to
    // 1.
    for (auto [before, write, after] :
         {Case{0.5f, false, 1.0f}, Case{1.0f, true, 0.0f}, Case{0.0f, true, 0.0f}, Case{0.0f, false, 1.0f}}) {
        Clock::Main().SetTimeScale(before);
        manager->isPaused(write);
        EXPECT_EQ(manager->isPaused(), write);
        EXPECT_EQ(Clock::Main().TimeScale(), after);
    }
}

TEST_F(ManagerTimeTest, SceneSwitchWhilePausedStartsTheNewSceneWithTimeRunning) {
    Call(0.1f, "old scene");
    manager->Pause();
    tree.RequestScene("Game");
    Frame();
    EXPECT_FALSE(manager->isPaused());
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    // Goes through the caller the loader has just made. Ten frames are about 0.167 s, enough for
    // either 0.1 s call to fire if it were still alive.
    Call(0.1f, "new scene");
    Frames(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"new scene"}));  // the old screen's call went with it
}

TEST_F(ManagerTimeTest, DelayedCallBelongsToItsCallerAndEndsForGood) {
    Call(0.2f, "destroyed");
    caller->GetNode().Destroy();
    Frames(30);
    // The destroyed node took its Caller along, so the pointer is replaced before it is used
    // again.
    caller = &tree.SceneRoot().CreateChild("Popup").AddComponent<Caller>();
    Call(0.2f, "hidden");
    caller->GetNode().SetActive(false);
    Frames(30);
    // Activating the node again must not revive the call: hiding it ended the routine rather than
    // suspending it.
    caller->GetNode().SetActive(true);
    Frames(30);
    EXPECT_TRUE(fired.empty());
}

TEST(ManagerTimeDelayedCall, StepsOnceThroughItsStatesAndDoesNothingAfterTheEnd) {
    int calls = 0;
    ManagerTime::DelayedCall call(0.75f, [&] { ++calls; });
    EXPECT_EQ(call.CurrentStep(), ManagerTime::DelayedCall::Step::NotStarted);
    // The first Resume only hands back the wait. The second runs the callback and returns nullopt,
    // and a third must leave the count at 1.
    EXPECT_EQ(call.Resume(), std::optional<float>(0.75f));
    EXPECT_EQ(call.CurrentStep(), ManagerTime::DelayedCall::Step::Waiting);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(call.Resume(), std::nullopt);
    EXPECT_EQ(call.CurrentStep(), ManagerTime::DelayedCall::Step::Finished);
    EXPECT_EQ(call.Resume(), std::nullopt);
    EXPECT_EQ(calls, 1);
}

}  // namespace
