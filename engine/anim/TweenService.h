#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"

namespace engine::scene {
class SceneTree;
}

namespace engine::anim {

// Progress 0..1 in, eased progress out (values outside 0..1 are allowed: overshoot).
using Curve = std::function<float(float)>;

// The default curve: linear, f(t) = t.
float Linear(float t);

// What a tween belongs to: a component or a node. A tween ends silently, without its completion call,
// as soon as its owner is no longer live (component: destroyed, disabled or its node inactive; node:
// destroyed or inactive in the hierarchy), or its target node is destroyed.
class TweenOwner {
public:
    TweenOwner(scene::Component& component) : component(&component) {}  // NOLINT: implicit by design
    TweenOwner(scene::Node& node) : node(&node) {}                      // NOLINT: implicit by design

    bool IsLive() const;
    scene::SceneTree* Tree() const;

private:
    scene::Handle<scene::Component> component;
    scene::Handle<scene::Node> node;
};

struct TweenOptions {
    // Seconds of game time before the tween begins; the start value is read when it begins.
    float delay = 0.0f;
    // Empty = Linear.
    Curve curve;
    // Called once, after the final value is written, if owner and target still live.
    std::function<void()> onComplete;
};

using TweenId = std::uint64_t;

// The platform tween service for layout rectangles: a node's anchored position (Node::position), its
// scale and its alpha (Node::tint.a) go from their value when the tween begins to a target value over a
// duration in scaled game time. The last frame writes the target exactly, then the completion runs.
// Several tweens may drive the same value; the one started last writes last.
// Advanced once per frame as a frame stage of the scene tree (Install), after the timed routines.
class TweenService {
public:
    static TweenService& Main();

    // Adds the frame stage that advances the tweens whose owner lives in `tree`. Once per tree.
    static void Install(scene::SceneTree& tree);

    TweenId Move(TweenOwner owner, scene::Node& target, scene::Vector3 to, float duration, TweenOptions options = {});
    // One axis of the anchored position; the other axes stay free for other code.
    TweenId MoveX(TweenOwner owner, scene::Node& target, float x, float duration, TweenOptions options = {});
    TweenId MoveY(TweenOwner owner, scene::Node& target, float y, float duration, TweenOptions options = {});
    TweenId Scale(TweenOwner owner, scene::Node& target, scene::Vector3 to, float duration, TweenOptions options = {});
    TweenId Scale(TweenOwner owner, scene::Node& target, float uniform, float duration, TweenOptions options = {});
    TweenId Alpha(TweenOwner owner, scene::Node& target, float alpha, float duration, TweenOptions options = {});

    // Ends a tween at once where it stands, without its completion call. Unknown or ended ids are ignored.
    void Cancel(TweenId id);
    // Cancels every tween that drives `target`.
    void CancelAll(const scene::Node& target);
    bool IsRunning(TweenId id) const;
    // Tweens not yet ended (waiting or running).
    std::size_t Count() const;
    // Drops every tween without completion calls (tests, shutdown).
    void Clear();

    // Advances the tweens owned in `tree` to the current game time. Called by the installed frame stage.
    void Advance(scene::SceneTree& tree);

private:
    enum class Property { Position, Scale, Alpha };

    struct Tween {
        TweenId id = 0;
        TweenOwner owner;
        scene::Handle<scene::Node> target;
        Property property = Property::Position;
        bool axes[3] = {true, true, true};  // components driven (x, y, z); alpha uses x
        scene::Vector3 from;
        scene::Vector3 to;
        double beginTime = 0.0;  // game time at which the tween begins (creation + delay)
        float duration = 0.0f;
        bool begun = false;
        bool dead = false;
        Curve curve;
        std::function<void()> onComplete;
    };

    TweenId Add(TweenOwner owner, scene::Node& target, Property property, scene::Vector3 to, const bool (&axes)[3],
                float duration, TweenOptions options);
    static scene::Vector3 Read(const scene::Node& node, Property property);
    static void Write(scene::Node& node, const Tween& tween, scene::Vector3 value);

    std::vector<Tween> tweens;
    TweenId nextId = 1;
};

}  // namespace engine::anim
