/*
 * Checks the tween components on a bare scene tree whose clock is moved by hand, one sixtieth of a
 * second a frame. The fixture supplies the tree, a ManagerTime and helpers that put a tween on a
 * new node, alone or beside a picture or text. A table of cases sends several components through
 * the same run, destroy and pause checks, and the remaining tests each look at one behaviour, such
 * as delays, clamping, number formats or loading from a layout. The usual order is Configure, one
 * frame to get past the component's first frame, Play, then more frames until isOver; tests that
 * leave out that early frame do so to check the waiting start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/services/ManagerTime.h"
#include "game/tween/TweenNumber.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenRotation.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSpriteAlpha.h"
#include "game/tween/TweenSpriteAlphaText.h"
#include "game/tween/TweenSpriteScale.h"
#include "game/tween/TweenSpriteScaleText.h"

using namespace engine::scene;
using engine::time::Clock;
using game::ManagerTime;
using game::TweenBase;
using game::TweenStatic;
using Type = TweenStatic::TweenType;

namespace {

class TweenComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared between tests, so it goes back to its start before anything reads
        // it. The frame at the end lets ManagerTime have its first frame before a test adds
        // tweens.
        Clock::Main().Reset();
        game::RegisterGameTypes();
        tree.SceneRoot().CreateChild("ManagerTime").AddComponent<ManagerTime>();
        Frame();
    }
    void Frame() {
        // The clock moves before the tree steps, so after Frame returns Clock::Main().Time() is
        // still the time the components saw. The exact comparisons of elapsed time below depend on
        // this.
        Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
    }
    // Frames until the run of `tween` has ended or its node is gone (or a limit), returning how many.
    int FramesUntilOver(TweenBase& tween, int limit = 600) {
        // The node may be destroyed during a frame, which would leave the reference dangling, so
        // the loop asks a handle. The limit of 600 frames is 10 seconds; a result equal to it can
        // mean that the run never ended.
        Handle<TweenBase> handle(&tween);
        int frames = 0;
        while (handle && !handle->isOver && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    SceneTree tree;

public:
    // Public because the lambdas in Cases reach these helpers through a TweenComponentTest
    // reference, which protected access from the derived class would not allow.
    template <class T>
    T& AddTween(const std::string& name) {
        Node& node = tree.SceneRoot().CreateChild(name);
        return node.AddComponent<T>();
    }
    // A tween on a node that carries a picture.
    template <class T>
    T& AddSpriteTween(const std::string& name) {
        Node& node = tree.SceneRoot().CreateChild(name);
        // The four channels differ from each other, so a tween that wrote to the wrong one would
        // show up in the checks.
        node.AddComponent<engine::ui::Image>().color = {0.2f, 0.4f, 0.6f, 1.0f};
        return node.AddComponent<T>();
    }
    // A tween on a node that carries a text.
    template <class T>
    T& AddTextTween(const std::string& name) {
        Node& node = tree.SceneRoot().CreateChild(name);
        node.AddComponent<engine::ui::Text>().color = {0.2f, 0.4f, 0.6f, 1.0f};
        return node.AddComponent<T>();
    }
};

// One case per component: configure from start to final over 1 s, then read the driven value.
struct ComponentCase {
    std::string name;
    // Builds the node and configures the tween but does not play it, so each test chooses when the
    // run starts.
    std::function<TweenBase&(TweenComponentTest&, Type, bool destroy, std::function<void()>)> make;
    // Packs the driven value into a Vector3 so that one comparison serves positions, scales and
    // alphas. For an alpha, x is the alpha and y and z are two colour channels that must not move:
    // from (0, 0.2, 0.4) to (1, 0.2, 0.4) the change is (1, 0, 0).
    std::function<Vector3(const Node&)> read;
    Vector3 start;
    Vector3 final;
};

// Cases gives a fresh list on each call, and each case adds its own node to the same tree, so
// nodes of earlier cases may still be there while a later one runs.
class TweenComponentCases : public TweenComponentTest {
protected:
    std::vector<ComponentCase> Cases() {
        return {
            {"TweenPosition",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddTween<game::TweenPosition>("Panel");
                 t.Configure(type, {0, 0, 0}, {-720, 40, 0}, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) { return n.position; },
             {0, 0, 0},
             {-720, 40, 0}},
            {"TweenRotation",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddTween<game::TweenRotation>("Wheel");
                 t.Configure(type, {0, 0, 0}, {0, 0, 360}, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) { return n.rotation; },
             {0, 0, 0},
             {0, 0, 360}},
            {"TweenScale",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddTween<game::TweenScale>("Buttons");
                 t.Configure(type, {1, 1, 1}, {0, 0, 0}, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) { return n.scale; },
             {1, 1, 1},
             {0, 0, 0}},
            {"TweenSpriteAlpha",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddSpriteTween<game::TweenSpriteAlpha>("Glow");
                 t.Configure(type, 0.0f, 1.0f, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) {
                 auto c = n.GetComponent<engine::ui::Image>()->color;
                 return Vector3{c.a, c.r, c.g};  // red and green stay
             },
             {0.0f, 0.2f, 0.4f},
             {1.0f, 0.2f, 0.4f}},
            {"TweenSpriteAlphaText",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddTextTween<game::TweenSpriteAlphaText>("Hint");
                 t.Configure(type, 1.0f, 0.0f, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) {
                 auto c = n.GetComponent<engine::ui::Text>()->color;
                 return Vector3{c.a, c.g, c.b};  // green and blue stay
             },
             {1.0f, 0.4f, 0.6f},
             {0.0f, 0.4f, 0.6f}},
            {"TweenSpriteScaleText",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddTextTween<game::TweenSpriteScaleText>("Title");
                 t.Configure(type, {1, 1, 1}, {0.5f, 2, 1}, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) { return n.scale; },
             {1, 1, 1},
             {0.5f, 2, 1}},
            {"TweenSpriteScale",
             [](TweenComponentTest& f, Type type, bool destroy, std::function<void()> cb) -> TweenBase& {
                 auto& t = f.AddSpriteTween<game::TweenSpriteScale>("Coin");
                 t.Configure(type, {0, 0, 0}, {1.5f, 1.5f, 1}, 1.0f, destroy, std::move(cb));
                 return t;
             },
             [](const Node& n) { return n.scale; },
             {0, 0, 0},
             {1.5f, 1.5f, 1}},
        };
    }
};

// Follows a run frame by frame. An elapsed time exactly equal to the duration still counts as
// running; the end comes on the first frame beyond it.
TEST_F(TweenComponentCases, RunEndsOnTheFirstFramePastTheDurationWithTheExactFinalValueAndOneCallback) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        TweenBase* tween = nullptr;
        // The callback reads the tween through this pointer, which is filled in when make returns.
        // That is early enough, because the callback cannot run before Play and some frames.
        tween = &c.make(*this, Type::EaseOut, false, [&] {
            ++calls;
            EXPECT_EQ(c.read(tween->GetNode()), c.final);  // written before the call
        });
        Frame();  // first frame of the component
        tween->Play(0);
        Node& node = tween->GetNode();
        while (!tween->isOver) {
            Frame();
            float elapsed = Clock::Main().Time() - tween->timeStarted;
            if (!tween->isOver) {
                EXPECT_LE(elapsed, tween->Duration);
                EXPECT_EQ(calls, 0);
                // ChangeVector takes the change and not the end value, hence final minus start.
                // For TweenScale that is (-1, -1, -1). The comparison is exact, so the component
                // has to feed the same floats into the curve.
                Vector3 expected = TweenStatic::ChangeVector(Type::EaseOut, elapsed, 1.0f, c.start, c.final - c.start);
                EXPECT_EQ(c.read(node), expected);
            } else {
                EXPECT_GT(elapsed, tween->Duration);
            }
        }
        EXPECT_EQ(c.read(node), c.final);
        // Half a second more, in which a callback fired again on later frames would raise the
        // count above 1.
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(tween->IsPlaying);  // stays set after the end
    }
}

TEST_F(TweenComponentCases, DestroyOnEndRemovesTheNodeAtTheEndOfThatFrameAfterTheCallback) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        bool nodeAliveInCallback = false;
        Handle<Node> node;
        // The callback captures the node handle by reference and the handle is set just below,
        // before Play. If the node were already being destroyed when the callback ran, the flag
        // would stay false.
        TweenBase& tween = c.make(*this, Type::None, true,
                                  [&] { nodeAliveInCallback = node && !node->IsDestroying(); });
        node = &tween.GetNode();
        tween.Play(0);
        // From here on the tween may be gone along with its node, so the checks use the handle and
        // the flag, never the reference.
        int frames = FramesUntilOver(tween);
        // Play came before the component's first frame, so the run starts on the second frame and
        // then needs about 60 steps to pass one second.
        EXPECT_GT(frames, 60);
        EXPECT_TRUE(nodeAliveInCallback);
        EXPECT_FALSE(node);
    }
}

TEST_F(TweenComponentCases, PausedTimeHoldsTheRunAndContinueFinishesIt) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        TweenBase& tween = c.make(*this, Type::None, false, [&] { ++calls; });
        Frame();
        tween.Play(0);
        for (int i = 0; i < 30; ++i) Frame();
        Vector3 held = c.read(tween.GetNode());
        // Frame keeps advancing the clock for 600 frames, ten times the length of the run, so a
        // tween that ignored the pause would have finished and called back.
        ManagerTime::Instance->Pause();
        for (int i = 0; i < 600; ++i) Frame();
        EXPECT_EQ(c.read(tween.GetNode()), held);
        EXPECT_EQ(calls, 0);
        // Time must run again before the next case, since ManagerTime is shared by the cases in
        // this loop.
        ManagerTime::Instance->Continue();
        int frames = FramesUntilOver(tween);
        // Half of the 60 steps were used before the pause, leaving 30. One more may be needed to
        // get beyond the duration, and rounding may shift the end by another.
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 32);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TweenComponentTest, DelayedPlayHoldsThenStartsFromTheStartValue) {
    auto& tween = AddTween<game::TweenPosition>("Card");
    // This place is neither the start nor the final value, so it shows that the tween writes
    // nothing while it waits.
    tween.GetNode().position = {5, 5, 0};
    tween.Configure(Type::None, {0, 0, 0}, {-720, 0, 0}, 1.0f, false, nullptr);
    Frame();
    tween.Play(0.5f);
    float requested = Clock::Main().Time();
    for (int i = 0; i < 120 && !tween.IsPlaying; ++i) {
        EXPECT_EQ(tween.GetNode().position, (Vector3{5, 5, 0}));
        Frame();
    }
    ASSERT_TRUE(tween.IsPlaying);
    // The start may not come early, apart from float rounding, and may be late by at most the one
    // frame in which the wait is noticed.
    EXPECT_GE(tween.timeStarted - requested, 0.5f - 1e-4f);
    EXPECT_LE(tween.timeStarted - requested, 0.5f + 1.0f / 60.0f);
    Frame();
    // The first update moves x by 720 / 60 = 12 units away from 0. y jumps from 5 to 0, which
    // shows that the run begins at the configured start and not where the node stood.
    EXPECT_NEAR(tween.GetNode().position.x, 0.0f, 720.0f / 60.0f + 0.01f);
    EXPECT_EQ(tween.GetNode().position.y, 0.0f);
}

TEST_F(TweenComponentTest, PlayBeforeTheFirstFrameWaitsForTheFirstFrameDelay) {
    // Played from a layout (IsPlaying set) with a delay, and from code in the frame of creation.
    auto& fromLayout = AddTween<game::TweenScale>("Logo");
    fromLayout.ScaleInitial = {0, 0, 0};
    fromLayout.ScaleFinal = {1, 1, 1};
    // Setting the fields directly stands for what a layout does; Play is not called for this one.
    fromLayout.IsPlaying = true;
    fromLayout.Delay = 0.25f;
    auto& fromCode = AddTween<game::TweenScale>("Machine");
    fromCode.Configure(Type::None, {0, 0, 0}, {2, 2, 2}, 1.0f, false, nullptr);
    fromCode.Play(0);
    float created = Clock::Main().Time();

    Frame();  // first frame: both wait
    // The flag was set to true above and the first frame clears it for the wait, so IsPlaying
    // means that the run has begun and not merely that it was asked for.
    EXPECT_FALSE(fromLayout.IsPlaying);
    EXPECT_FALSE(fromCode.IsPlaying);
    Frame();  // a wait of 0 lasts one frame
    EXPECT_TRUE(fromCode.IsPlaying);
    EXPECT_EQ(fromCode.timeStarted, Clock::Main().Time());
    EXPECT_FALSE(fromLayout.IsPlaying);
    while (!fromLayout.IsPlaying) Frame();
    // The delay counts from the first frame, not from creation: 1/60 + 0.25 is about 0.267
    // seconds, give or take one frame.
    EXPECT_NEAR(fromLayout.timeStarted - created, 0.25f + 1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(fromLayout.GetNode().scale, (Vector3{1, 1, 1}));  // untouched until its first update
    Frame();
    // One frame into the run the scale is 1/60, about 0.017. The curve and the duration were left
    // at their defaults, so this also holds those to a linear run of one second.
    EXPECT_NEAR(fromLayout.GetNode().scale.x, 1.0f / 60.0f, 1e-3f);
}

TEST_F(TweenComponentTest, ADelayedStartIsLostWhenTheNodeGoesFirst) {
    // A popup closed during the delay, and one hidden and shown again.
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        int calls = 0;
        auto& tween = AddTween<game::TweenPosition>("Popup");
        tween.Configure(Type::None, {0, 0, 0}, {100, 0, 0}, 0.2f, false, [&] { ++calls; });
        Frame();
        tween.Play(0.5f);
        // Ten frames are about 0.17 seconds, well inside the delay of 0.5.
        for (int i = 0; i < 10; ++i) Frame();
        Handle<TweenBase> handle(&tween);
        if (destroy) {
            tween.GetNode().Destroy();
        } else {
            tween.GetNode().SetActive(false);
            // A whole frame passes while the node is inactive, so hiding it is not undone before
            // the tree has stepped.
            Frame();
            tween.GetNode().SetActive(true);
        }
        // Two seconds cover the rest of the delay and the 0.2 second run, so a start that had
        // survived would have reached its callback.
        for (int i = 0; i < 120; ++i) Frame();
        EXPECT_EQ(calls, 0);
        // In the destroyed case the handle is empty and must not be followed.
        if (!destroy) {
            EXPECT_FALSE(handle->IsPlaying);
        }
    }
}

TEST_F(TweenComponentTest, NodeDestroyedMidRunNeverCallsBack) {
    int calls = 0;
    auto& tween = AddTween<game::TweenPosition>("Panel");
    tween.Configure(Type::EaseOut, {0, 0, 0}, {720, 0, 0}, 1.0f, false, [&] { ++calls; });
    Frame();
    tween.Play(0);
    // Stops halfway through the run; the 120 frames after the destruction go far past the moment
    // when it would have ended.
    for (int i = 0; i < 30; ++i) Frame();
    tween.GetNode().Destroy();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenComponentTest, ScaleNeverGoesNegativeWhileOvershootingAndEndsAtExactlyZero) {
    auto& tween = AddTween<game::TweenScale>("Buttons");
    tween.Configure(Type::BackOut, {1, 1, 1}, {0, 0, 0}, 1.0f, false, nullptr);
    Frame();
    tween.Play(0);
    float lowest = 1.0f;
    bool clamped = false;
    while (!tween.isOver) {
        Frame();
        lowest = std::min({lowest, tween.GetNode().scale.x, tween.GetNode().scale.y});
        float elapsed = Clock::Main().Time() - tween.timeStarted;
        // Works out the raw curve from 1 with a change of -1. Without this check the test could
        // pass with a curve that never went below zero and so never needed the clamp.
        if (TweenStatic::ChangeFloat(Type::BackOut, elapsed, 1.0f, 1.0f, -1.0f) < 0.0f) clamped = true;
    }
    EXPECT_TRUE(clamped);  // the curve itself went below 0
    EXPECT_GE(lowest, 0.0f);
    EXPECT_EQ(tween.GetNode().scale, (Vector3{0, 0, 0}));
}

TEST_F(TweenComponentTest, AlphaStaysWithinOneWhileOvershootingAndTheFinalValueIsWrittenAsGiven) {
    // With 1.25 the final value lies above the limit, which shows that the clamp applies during
    // the run and not to the last write.
    for (float final : {1.0f, 1.25f}) {
        SCOPED_TRACE(final);
        auto& tween = AddSpriteTween<game::TweenSpriteAlpha>("Glow");
        auto& image = *tween.GetNode().GetComponent<engine::ui::Image>();
        tween.Configure(Type::ElasticOut, 0.0f, final, 1.0f, false, nullptr);
        Frame();
        tween.Play(0);
        float highest = 0.0f;
        while (!tween.isOver) {
            Frame();
            // The last frame is left out, because there the alpha is the final value, and 1.25
            // would hide whether the run was held at 1.
            if (!tween.isOver) highest = std::max(highest, image.color.a);
        }
        EXPECT_EQ(highest, 1.0f);  // the curve went above 1 and was held there
        EXPECT_EQ(image.color.a, final);
        EXPECT_EQ(image.color.r, 0.2f);
    }
}

TEST_F(TweenComponentTest, ASpriteTweenWithoutItsPictureRaisesOnItsFirstUpdate) {
    // Uses the plain helper, so the node has no Image. Neither Configure nor the frame before Play
    // raises; the error comes once the run needs the picture.
    auto& tween = AddTween<game::TweenSpriteAlpha>("Bare");
    tween.Configure(Type::None, 0.0f, 1.0f, 1.0f, false, nullptr);
    Frame();
    tween.Play(0);
    try {
        Frame();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match only at the very beginning, so this checks the prefix
        // and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("!!! ERRO !!! TweenSpriteAlpha - ", 0), 0u) << e.what();
    }
}

TEST_F(TweenComponentTest, NumberCountsUpAndShowsItsFinalValueInItsFormat) {
    struct Case {
        const char* name;
        float from, to;
        bool isInt, isTime;
        const char* finalText;
    };
    // 125 seconds are 2 minutes and 5 seconds, hence 02:05. The whole number made from -2.75 is
    // cut towards zero to -2 and not rounded to -3.
    for (auto c : {Case{"clock", 0, 125, false, true, "02:05"}, Case{"whole", 0, 1000, true, false, "1000"},
                   Case{"negative whole", 0, -2.75f, true, false, "-2"}, Case{"float", 0, 1.5f, false, false, "1.5"}}) {
        SCOPED_TRACE(c.name);
        auto& tween = AddTextTween<game::TweenNumber>("Counter");
        auto& text = *tween.GetNode().GetComponent<engine::ui::Text>();
        tween.Configure(Type::EaseOut, c.from, c.to, 1.0f, c.isInt, c.isTime, false, nullptr);
        Frame();
        tween.Play(0);
        std::vector<std::string> shown;
        while (!tween.isOver) {
            Frame();
            // Notes a text only when it changes. The tightest case is the negative whole number,
            // which can show just 0, -1 and -2, so three entries are the least the check below
            // accepts.
            if (shown.empty() || shown.back() != text.GetText()) shown.push_back(text.GetText());
        }
        EXPECT_EQ(text.GetText(), c.finalText);
        EXPECT_GT(shown.size(), 2u);  // it counted through values on the way
    }
}

TEST_F(TweenComponentTest, NumberFormatsTruncateTowardsZeroAndFloatsUseTheShortestText) {
    struct Case {
        float value;
        bool isInt, isTime;
        const char* text;
    };
    auto& tween = AddTextTween<game::TweenNumber>("Counter");
    // Cutting keeps 59.9 seconds at 00:59 where rounding would give 01:00, and -0.5 becomes 0
    // without a minus sign. Whole numbers beyond the 32-bit range stop at its ends, so 3e9 shows
    // 2147483647. Floats get the shortest digits that read back as the same float, with an
    // exponent for very large or small values.
    for (auto c :
         {Case{59.9f, false, true, "00:59"}, Case{600.0f, false, true, "10:00"}, Case{999.99f, true, false, "999"},
          Case{-0.5f, true, false, "0"}, Case{3e9f, true, false, "2147483647"}, Case{-3e9f, true, false, "-2147483648"},
          Case{0.1f, false, false, "0.1"}, Case{1.0f / 3.0f, false, false, "0.33333334"},
          Case{100.0f, false, false, "100"}, Case{-12.25f, false, false, "-12.25"}, Case{1e15f, false, false, "1E+15"},
          Case{1e-6f, false, false, "1E-06"}}) {
        SCOPED_TRACE(c.text);
        // Format depends on these two flags, so they can be switched on one tween without playing
        // it.
        tween.IsInteger = c.isInt;
        tween.IsTime = c.isTime;
        EXPECT_EQ(tween.Format(c.value), c.text);
    }
}

TEST_F(TweenComponentTest, ConfigureDuringARunChangesItsCourseWithoutRestarting) {
    auto& tween = AddTween<game::TweenPosition>("Panel");
    tween.Configure(Type::None, {0, 0, 0}, {100, 0, 0}, 1.0f, false, nullptr);
    Frame();
    tween.Play(0);
    for (int i = 0; i < 30; ++i) Frame();
    float started = tween.timeStarted;
    tween.Configure(Type::None, {0, 0, 0}, {200, 0, 0}, 1.0f, false, nullptr);
    Frame();
    EXPECT_EQ(tween.timeStarted, started);
    // The 31st frame of the original run gives 200 * 31 / 60, about 103.3. A restart would give
    // about 3.3, and the old target about 51.7.
    EXPECT_NEAR(tween.GetNode().position.x, 200.0f * 31.0f / 60.0f, 0.5f);
}

TEST_F(TweenComponentTest, CallbackMayConfigureAndPlayTheSameTweenAgain) {
    auto& tween = AddTween<game::TweenPosition>("Panel");
    int runs = 0;
    std::function<void()> back = [&] { ++runs; };
    // This callback configures the tween that is calling it, so its own stored function is
    // replaced while it is still running. The component has to keep the running one alive until it
    // returns.
    tween.Configure(Type::None, {0, 0, 0}, {720, 0, 0}, 0.5f, false, [&] {
        ++runs;
        tween.Configure(Type::None, {720, 0, 0}, {0, 0, 0}, 0.5f, false, back);
        tween.Play(0);
    });
    Frame();
    tween.Play(0);
    // 90 frames are 1.5 seconds, enough for both legs of 0.5 seconds. The second leg uses a
    // callback that only counts, so the total stays at 2.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(tween.GetNode().position, (Vector3{0, 0, 0}));
}

TEST_F(TweenComponentTest, UnknownCurveRaisesOnTheFirstUpdate) {
    auto& tween = AddTween<game::TweenRotation>("Wheel");
    // TOTAL is a value of the enum but not a curve. Configure, the first frame and Play accept it,
    // so only the frame after Play is expected to throw.
    tween.Configure(Type::TOTAL, {0, 0, 0}, {0, 0, 90}, 1.0f, false, nullptr);
    Frame();
    tween.Play(0);
    EXPECT_THROW(Frame(), std::runtime_error);
}

TEST_F(TweenComponentTest, TemplateCopyKeepsItsFieldsAndStartsByItself) {
    // The prototype is never added to the tree, so it is not stepped; its clone is what runs.
    Node prototype("Coin");
    auto& proto = prototype.AddComponent<game::TweenRotation>();
    proto.TweenType = Type::EaseInOut;
    proto.RotLocalInitial = {0, 0, 0};
    proto.RotLocalFinal = {0, 0, 360};
    proto.Duration = 0.5f;
    proto.IsPlaying = true;
    proto.destroyOnEnd = true;
    Node& copy = tree.AddToScene(prototype.Clone());
    auto* tween = copy.GetComponent<game::TweenRotation>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->RotLocalFinal, (Vector3{0, 0, 360}));
    Handle<Node> handle(&copy);
    // 45 frames are 0.75 seconds, which covers the wait of the first frame and the 0.5 second run.
    // The node removes itself at the end, so afterwards the handle alone may be asked, not copy or
    // tween.
    for (int i = 0; i < 45 && handle; ++i) Frame();
    EXPECT_FALSE(handle);
}

TEST_F(TweenComponentTest, LayoutNamesTheCurveAndAnUnknownCurveIsALoadError) {
    // The start position is given with two numbers and the final one with three; the loader
    // accepts both forms.
    auto logo = engine::layout::LayoutLoader("layouts/templates/Logo.json").LoadTemplate(R"({
        "name": "Logo",
        "components": [{"type": "TweenPosition", "TweenType": "BackOut", "PosLocalInitial": [0, -300],
                        "PosLocalFinal": [0, 200, 0], "Duration": 0.5, "IsPlaying": true, "Delay": 0.1}]
    })");
    auto* tween = logo->GetComponent<game::TweenPosition>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->TweenType, Type::BackOut);
    EXPECT_EQ(tween->PosLocalFinal, (Vector3{0, 200, 0}));
    Node& live = tree.AddToScene(std::move(logo));
    // One second covers the 0.1 delay and the 0.5 run. BackOut passes its target on the way, so
    // the exact position shows that the final value was written at the end.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(live.position, (Vector3{0, 200, 0}));

    // The raw string keeps its quotes, so the first case is a JSON text with an unknown name and
    // the second a bare number. Both must fail while loading, unlike TOTAL set from code, which
    // raises only when the run updates.
    for (const char* bad : {R"("Wobble")", "13"}) {
        SCOPED_TRACE(bad);
        std::string text = std::string(R"({"name": "Logo", "components": [{"type": "TweenScale", "TweenType": )") +
                           bad + "}]}";
        EXPECT_THROW(engine::layout::LayoutLoader("layouts/templates/Logo.json").LoadTemplate(text),
                     engine::layout::LayoutError);
    }
}

}  // namespace
