/*
 * Plays key-framed clips on a scene node and checks the values they write, the clip that is
 * current and the errors for malformed clip data. The fixture puts an Animator with three clips on
 * a node, and Frames() moves the main clock and steps the tree so that the clips advance. The
 * clock is one object shared by the whole process, so SetUp resets it before each fixture test.
 * The layout test needs no tree: it loads the "clips" field through the type registry and uses
 * ThrowingContext to turn a refusal into an exception.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Clock.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiTypes.h"

using namespace engine::scene;
using engine::ui::AnimationClip;
using engine::ui::AnimationKey;
using engine::ui::Animator;

namespace {

// Stands in for a layout loader: Fail throws, so loading stops at the first error and its message
// can be compared, and Defer runs its step at once because no later phase exists here.
class ThrowingContext : public LoadContext {
public:
    Node* ResolvePath(Node& from, std::string_view path) override { return from.Find(path); }
    TemplateRef ResolveTemplate(std::string_view) override { return {}; }
    bool HandlerExists(std::string_view) override { return true; }
    void Defer(std::function<void()> step) override { step(); }
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
};

// Sets position and alpha and leaves the key's other animated values at their defaults.
AnimationKey Key(float time, float x, float alpha, AnimationKey::Curve curve = AnimationKey::Curve::Linear) {
    AnimationKey key;
    key.time = time;
    key.position = Vector2{x, 0};
    key.alpha = alpha;
    key.curve = curve;
    return key;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::RegisterUiTypes();
        engine::time::Clock::Main().Reset();
        node = &tree.SceneRoot().CreateChild("LogoGame");
        // The clips give two-dimensional positions; a depth other than zero shows whether playing
        // one disturbs it.
        node->position.z = 5;
        animator = &node->AddComponent<Animator>();
        // Enters from x = 0 to 100 in one second; idles by looping a half-second sway; leaves on a trigger.
        animator->clips = {
            {"LogoGameEntering", "enter", "LogoGameIdle", false, {Key(0, 0, 0), Key(1, 100, 1)}},
            {"LogoGameIdle", "", "", true, {Key(0, 100, 1), Key(0.25f, 110, 1), Key(0.5f, 100, 1)}},
            {"LogoGameLeaving", "leave", "", false, {Key(0, 100, 1), Key(0.5f, 200, 0, AnimationKey::Curve::EaseIn)}},
        };
    }
    // Each round is 1/60 second, so 30 rounds make half a second. The clock moves before the step,
    // so the animator sees the new time in the same round.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::time::Clock::Main().Advance(1.0 / 60.0);
            tree.Step();
        }
    }

    SceneTree tree;
    Node* node = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipsRunOnGameTimeAndHandOverToTheNextClip) {
    ASSERT_TRUE(animator->Play("LogoGameEntering"));
    EXPECT_EQ(node->position.x, 0.0f);  // first values at once
    EXPECT_EQ(node->tint.a, 0.0f);
    struct Step {
        int frames;
        const char* clip;
        float x;
        float alpha;
    };
    // Frame counts add up from row to row. After 60 frames the entering clip is over, and the last
    // row is 7 frames into a new sway: 7/60 of a second out of the 15/60 between two keys, so x is
    // 100 + 10 * 7/15, about 104.67.
    const std::vector<Step> steps = {
        {30, "LogoGameEntering", 50, 0.5f},
        {15, "LogoGameEntering", 75, 0.75f},
        {15, "LogoGameIdle", 100, 1},  // one second: the entering clip ends, the idle one starts
        {15, "LogoGameIdle", 110, 1},
        {15, "LogoGameIdle", 100, 1},
        {30, "LogoGameIdle", 100, 1},  // looped round once more
        {7, "LogoGameIdle", 100 + 10 * 7 / 15.0f, 1},
    };
    for (auto& s : steps) {
        Frames(s.frames);
        EXPECT_EQ(animator->CurrentClip(), s.clip) << s.frames;
        EXPECT_NEAR(node->position.x, s.x, 0.01f) << s.clip;
        EXPECT_NEAR(node->tint.a, s.alpha, 0.01f) << s.clip;
        EXPECT_TRUE(animator->IsPlaying());
    }
    EXPECT_EQ(node->position.z, 5.0f);  // untouched

    // Paused game time stands still.
    engine::time::Clock::Main().SetTimeScale(0.0f);
    float x = node->position.x;
    Frames(10);
    EXPECT_EQ(node->position.x, x);
    engine::time::Clock::Main().SetTimeScale(1.0f);

    // The switch happens inside SetTrigger, before another frame runs.
    ASSERT_TRUE(animator->SetTrigger("leave"));
    EXPECT_EQ(animator->CurrentClip(), "LogoGameLeaving");
    Frames(15);  // a quarter second of half a second, easing in: a quarter of the way
    // Half the time eased in gives 0.5 * 0.5 = 0.25 of the 100 units between the keys.
    EXPECT_NEAR(node->position.x, 125.0f, 0.01f);
    // Brings the clip to 45 frames, or 0.75 seconds, past its half-second end. With no loop and no
    // next clip it stops there.
    Frames(30);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(node->position.x, 200.0f);  // holds the last key
    EXPECT_EQ(node->tint.a, 0.0f);

    // An unknown clip or trigger name is reported by the return value and leaves the current clip
    // as it was.
    EXPECT_FALSE(animator->Play("NoSuchClip"));
    EXPECT_FALSE(animator->SetTrigger("virar"));
    EXPECT_EQ(animator->CurrentClip(), "LogoGameLeaving");
}

TEST_F(AnimatorTest, PlaysOnStartUnlessPlayedBefore) {
    // Set after the component was added, so the field has to be read when the node first steps and
    // not at creation.
    animator->playOnStart = "LogoGameIdle";
    Frames(1);
    EXPECT_EQ(animator->CurrentClip(), "LogoGameIdle");

    Node& other = tree.SceneRoot().CreateChild("Other");
    auto& second = other.AddComponent<Animator>();
    // Play looks a clip up by name, so the list has to be filled before the call below.
    second.clips = animator->clips;
    second.playOnStart = "LogoGameIdle";
    second.Play("LogoGameLeaving");  // configured right after creation
    Frames(1);
    EXPECT_EQ(second.CurrentClip(), "LogoGameLeaving");
}

TEST(AnimatorLayout, ClipsLoadStrictly) {
    engine::ui::RegisterUiTypes();
    const ComponentTypeBase* type = TypeRegistry::Main().Find("Animator");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("clips");
    ASSERT_NE(field, nullptr);
    ThrowingContext context;
    Node node("Logo");
    Animator& animator = node.AddComponent<Animator>();

    // Covers both forms of scale: a single number sets both axes, a pair sets them one by one. A
    // value the key does not mention, such as the second key's alpha, stays empty instead of
    // taking a default.
    field->Load(animator, nlohmann::json::parse(R"([
        {"name": "In", "trigger": "enter", "next": "Idle", "keys": [
            {"time": 0, "position": [0, 900], "scale": 0.5, "alpha": 0},
            {"time": 0.4, "position": [0, 520], "scale": [1, 1.2], "rotation": 15, "curve": "easeOut"}]},
        {"name": "Idle", "loop": true, "keys": [{"time": 0, "alpha": 1}]}])"),
                context);
    ASSERT_EQ(animator.clips.size(), 2u);
    const AnimationClip& in = animator.clips[0];
    EXPECT_EQ(in.trigger, "enter");
    EXPECT_EQ(in.next, "Idle");
    // The length is the time of the last key.
    EXPECT_FLOAT_EQ(in.Length(), 0.4f);
    EXPECT_EQ(in.keys[0].scale, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(in.keys[1].scale, (Vector2{1, 1.2f}));
    EXPECT_FALSE(in.keys[1].alpha.has_value());
    EXPECT_EQ(in.keys[1].curve, AnimationKey::Curve::EaseOut);
    EXPECT_TRUE(animator.clips[1].loop);

    struct Bad {
        const char* json;
        const char* message;
    };
    // The messages are compared whole, so rewording one in the loader means changing its row here.
    const std::vector<Bad> bad = {
        {R"([{"keys": [{"time": 0}]}])", "a clip needs a name"},
        {R"([{"name": "A"}])", "clip \"A\" has no keys"},
        {R"([{"name": "A", "keys": []}])", "clip keys must be a non-empty list"},
        {R"([{"name": "A", "speed": 2, "keys": [{"time": 0}]}])", "unknown clip field \"speed\""},
        {R"([{"name": "A", "keys": [{"time": 0, "color": 1}]}])", "unknown clip key field \"color\""},
        {R"([{"name": "A", "keys": [{"alpha": 1}]}])", "a clip key needs a time"},
        {R"([{"name": "A", "keys": [{"time": 1}, {"time": 0.5}]}])", "clip keys must be in time order"},
        {R"([{"name": "A", "keys": [{"time": -1}]}])", "clip key times cannot be negative"},
        {R"([{"name": "A", "keys": [{"time": 0, "curve": "bouncy"}]}])", "unknown value \"bouncy\""},
        {R"([{"name": "A", "keys": [{"time": 0, "position": [1]}]}])", "expected a list of 2 to 2 numbers"},
        {R"(["A"])", "a clip must be an object with name and keys"},
    };
    for (auto& b : bad) {
        try {
            field->Load(animator, nlohmann::json::parse(b.json), context);
            // Reached when Load returns without an error. A JSON syntax error is not a
            // std::runtime_error, so a mistyped row cannot pass for a refusal.
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), b.message) << b.json;
        }
    }
}

}  // namespace
