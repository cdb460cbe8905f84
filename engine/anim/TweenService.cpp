/*
 * Animates a node's position, scale and alpha over time. The starting methods all end in Add,
 * which appends a record to one list shared by every tree. Advance, run as a frame stage of each
 * tree given to Install, walks that list, reads a tween's start value when it begins, and writes
 * eased values into the node. Ending or cancelling a tween just sets its dead flag; Advance erases
 * flagged records at its end, so completion calls can cancel or add tweens during the walk.
 */
#include "engine/anim/TweenService.h"

#include <algorithm>

#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"

namespace engine::anim {

using scene::Node;
using scene::Vector3;

float Linear(float t) { return t; }

// A component that still resolves decides alone; the node handle is consulted otherwise. An owner
// whose handles both resolve to nothing counts as not live, which ends its tweens.
bool TweenOwner::IsLive() const {
    if (const scene::Component* c = component.Get()) return c->IsLive();
    if (const Node* n = node.Get()) return n->Tree() && n->ActiveInHierarchy() && !n->IsDestroying();
    return false;
}

scene::SceneTree* TweenOwner::Tree() const {
    if (const scene::Component* c = component.Get()) return c->Tree();
    if (const Node* n = node.Get()) return n->Tree();
    return nullptr;
}

TweenService& TweenService::Main() {
    static TweenService service;
    return service;
}

void TweenService::Install(scene::SceneTree& tree) {
    tree.AddFrameStage([&tree] { Main().Advance(tree); });
}

TweenId TweenService::Move(TweenOwner owner, Node& target, Vector3 to, float duration, TweenOptions options) {
    static constexpr bool ALL[3] = {true, true, true};
    return Add(owner, target, Property::Position, to, ALL, duration, std::move(options));
}

// The zeros passed for y and z are placeholders: the axis mask keeps Write from touching them.
TweenId TweenService::MoveX(TweenOwner owner, Node& target, float x, float duration, TweenOptions options) {
    static constexpr bool X[3] = {true, false, false};
    return Add(owner, target, Property::Position, {x, 0.0f, 0.0f}, X, duration, std::move(options));
}

TweenId TweenService::MoveY(TweenOwner owner, Node& target, float y, float duration, TweenOptions options) {
    static constexpr bool Y[3] = {false, true, false};
    return Add(owner, target, Property::Position, {0.0f, y, 0.0f}, Y, duration, std::move(options));
}

TweenId TweenService::Scale(TweenOwner owner, Node& target, Vector3 to, float duration, TweenOptions options) {
    static constexpr bool ALL[3] = {true, true, true};
    return Add(owner, target, Property::Scale, to, ALL, duration, std::move(options));
}

TweenId TweenService::Scale(TweenOwner owner, Node& target, float uniform, float duration, TweenOptions options) {
    return Scale(owner, target, Vector3{uniform, uniform, uniform}, duration, std::move(options));
}

TweenId TweenService::Alpha(TweenOwner owner, Node& target, float alpha, float duration, TweenOptions options) {
    static constexpr bool X[3] = {true, false, false};
    return Add(owner, target, Property::Alpha, {alpha, 0.0f, 0.0f}, X, duration, std::move(options));
}

TweenId TweenService::Add(TweenOwner owner, Node& target, Property property, Vector3 to, const bool (&axes)[3],
                          float duration, TweenOptions options) {
    Tween tween{.id = nextId++, .owner = owner};
    tween.target = &target;
    tween.property = property;
    std::copy(std::begin(axes), std::end(axes), tween.axes);
    tween.to = to;
    // A negative delay counts as none, so a tween cannot begin in the past and skip part of its
    // run.
    tween.beginTime = time::Clock::Main().TimePrecise() + std::max(0.0f, options.delay);
    tween.duration = duration;
    tween.curve = std::move(options.curve);
    tween.onComplete = std::move(options.onComplete);
    // Set at once, even for a delayed tween, so the heading is known before the next Advance
    // recomputes it.
    if (property == Property::Scale) target.scaleHeading = to;
    tweens.push_back(std::move(tween));
    return tweens.back().id;
}

void TweenService::Cancel(TweenId id) {
    // Flags without erasing, because this may run inside a completion call while Advance is
    // indexing the list.
    for (auto& t : tweens)
        if (t.id == id) t.dead = true;
}

void TweenService::CancelAll(const Node& target) {
    for (auto& t : tweens)
        if (t.target.Id() == target.Id()) t.dead = true;
}

bool TweenService::IsRunning(TweenId id) const {
    return std::any_of(tweens.begin(), tweens.end(), [id](const Tween& t) { return t.id == id && !t.dead; });
}

std::size_t TweenService::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const Tween& t) { return !t.dead; }));
}

void TweenService::Clear() {
    for (auto& t : tweens) t.dead = true;
}

Vector3 TweenService::Read(const Node& node, Property property) {
    switch (property) {
        case Property::Position: return node.position;
        case Property::Scale: return node.scale;
        // Alpha travels in x, matching the x-only mask in Alpha and the read in Write.
        case Property::Alpha: return {node.tint.a, 0.0f, 0.0f};
    }
    return {};
}

void TweenService::Write(Node& node, const Tween& tween, Vector3 value) {
    Vector3* out = nullptr;
    switch (tween.property) {
        case Property::Position: out = &node.position; break;
        case Property::Scale: out = &node.scale; break;
        // Returns here because alpha has no vector to point at; going on would dereference a null
        // out.
        case Property::Alpha: node.tint.a = value.x; return;
    }
    if (tween.axes[0]) out->x = value.x;
    if (tween.axes[1]) out->y = value.y;
    if (tween.axes[2]) out->z = value.z;
}

void TweenService::Advance(scene::SceneTree& tree) {
    const double now = time::Clock::Main().TimePrecise();
    // Tweens added by a completion call begin with the next frame; a completion may also clear the list.
    std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count && i < tweens.size(); ++i) {
        Tween& t = tweens[i];
        if (t.dead) continue;
        // Checked before the begin time, so a tween still waiting out its delay also ends with its
        // owner.
        if (!t.owner.IsLive()) {
            t.dead = true;
            continue;
        }
        if (t.owner.Tree() != &tree) continue;
        Node* node = t.target.Get();
        if (!node || node->IsDestroying()) {
            t.dead = true;
            continue;
        }
        if (now < t.beginTime) continue;
        if (!t.begun) {
            t.begun = true;
            // Read after the delay, so the tween starts from wherever earlier tweens or other code
            // left the value.
            t.from = Read(*node, t.property);
        }
        // A zero or negative duration finishes on its first step, avoiding the division. With
        // begin time 2.0, duration 0.5 and now 2.1, progress is 0.2; linearly from 10 to 20 that
        // writes 12.
        double progress = t.duration > 0.0f ? (now - t.beginTime) / t.duration : 1.0;
        if (progress >= 1.0) {
            // Writes the target itself, since rounding or a curve that does not end at 1 could
            // miss it.
            Write(*node, t, t.to);
            t.dead = true;
            // Moved to a local because the call may add tweens and reallocate the list, leaving t
            // dangling; t must not be used after it.
            auto done = std::move(t.onComplete);
            if (done) done();
            continue;
        }
        float p = static_cast<float>(progress);
        float eased = t.curve ? t.curve(p) : Linear(p);
        Write(*node, t, t.from + (t.to - t.from) * eased);
    }
    // The scale each node is heading for: that of its last scale tween still waiting or running.
    for (const Tween& t : tweens)
        if (t.dead && t.property == Property::Scale)
            if (Node* node = t.target.Get()) node->scaleHeading.reset();
    // Runs after the resets, so a node with one scale tween ended and another live keeps a
    // heading. List order lets the latest added win.
    for (const Tween& t : tweens)
        if (!t.dead && t.property == Property::Scale)
            if (Node* node = t.target.Get()) node->scaleHeading = t.to;
    // Comes last because the reset pass above still needs the dead records to find their nodes.
    std::erase_if(tweens, [](const Tween& t) { return t.dead; });
}

}  // namespace engine::anim
