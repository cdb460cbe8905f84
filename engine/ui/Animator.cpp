/*
 * Plays keyframe clips by sampling them and writing the values into the owner node. Play finds a
 * clip by name, rewinds the time and applies the first values at once; Update then feeds scaled
 * clock time to Advance, which wraps, holds or hands over to the next clip and calls Apply. The
 * running clip is remembered by name, not by pointer, so it is looked up again on every step. The
 * codec at the end loads clips from JSON and enforces the key order that sampling relies on.
 */
#include "engine/ui/Animator.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/time/Clock.h"

namespace engine::ui {

namespace {

// Clips that end and hand over to `next` within one frame: a bound on the chain, so clips of no
// length that name each other cannot hang a frame.
constexpr int MAX_HANDOVERS_PER_FRAME = 16;

template <class T>
T Lerp(T a, T b, float t) {
    // Decided at compile time: a float has no x and y, so the vector branch would not compile for
    // it.
    if constexpr (std::is_same_v<T, float>)
        return a + (b - a) * t;
    else
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The value of one property at `at`: held before its first key and after its last.
template <class T>
std::optional<T> Sample(const AnimationClip& clip, float at, std::optional<T> AnimationKey::*property) {
    // The last key before `at` that names this property. Keys that do not name it are skipped, so
    // an alpha-only key at 0.5 does not disturb a position moving between keys at 0 and 1.
    const AnimationKey* previous = nullptr;
    for (auto& key : clip.keys) {
        if (!(key.*property)) continue;
        if (key.time >= at) {
            // Without an earlier key the first value is held. The time test keeps the divisor
            // below above zero.
            if (!previous || key.time <= previous->time) return key.*property;
            // Keys at 0.2 and 0.6 sampled at 0.3 give t = 0.25, which EaseOut turns into 0.4375.
            float t = (at - previous->time) / (key.time - previous->time);
            return Lerp(*(previous->*property), *(key.*property), EvaluateCurve(key.curve, t));
        }
        previous = &key;
    }
    return previous ? previous->*property : std::nullopt;
}

}  // namespace

// Each curve maps 0 to 0 and 1 to 1, so keys are met exactly. At t = 0.5 EaseIn gives 0.25,
// EaseOut 0.75 and Smooth 0.5.
float EvaluateCurve(AnimationKey::Curve curve, float t) {
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    switch (curve) {
        case AnimationKey::Curve::EaseIn: return t * t;
        case AnimationKey::Curve::EaseOut: return t * (2.0f - t);
        case AnimationKey::Curve::Smooth: return t * t * (3.0f - 2.0f * t);
        default: return t;
    }
}

void Animator::Describe(scene::ComponentType<Animator>& type) {
    type.Field("clips", &Animator::clips).Field("playOnStart", &Animator::playOnStart).Field("speed", &Animator::speed);
}

// The first clip wins when names repeat. The pointer leads into `clips`, so it must not be kept
// across changes to that list.
const AnimationClip* Animator::FindClip(std::string_view clipName) const {
    for (auto& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

bool Animator::Play(std::string_view clipName) {
    const AnimationClip* clip = FindClip(clipName);
    if (!clip) return false;
    currentName = clip->name;
    time = 0.0;
    playing = true;
    Apply(*clip, 0.0f);
    if (clip->Length() <= 0.0f && !clip->loop) Advance(0.0);  // nothing to run: hand over now
    return true;
}

bool Animator::SetTrigger(std::string_view trigger) {
    // An empty trigger would otherwise match the first clip that declares none.
    if (trigger.empty()) return false;
    for (auto& clip : clips)
        if (clip.trigger == trigger) return Play(clip.name);
    return false;
}

void Animator::Stop() { playing = false; }

void Animator::Start() {
    // The name stays set after a clip ends or is stopped, so even a finished clip keeps
    // `playOnStart` from running.
    if (currentName.empty() && !playOnStart.empty()) Play(playOnStart);
}

void Animator::Update() {
    if (playing) Advance(static_cast<double>(time::Clock::Main().DeltaTime()) * speed);
}

void Animator::Advance(double seconds) {
    time += seconds;
    for (int handovers = 0; playing; ++handovers) {
        const AnimationClip* clip = FindClip(currentName);
        if (!clip) {  // the list was changed from code
            playing = false;
            return;
        }
        double length = clip->Length();
        if (clip->loop) {
            // A clip of length 2 at time 4.5 wraps to 0.5. A length of zero is left out because
            // fmod by zero gives NaN.
            if (length > 0.0) time = std::fmod(time, length);
            Apply(*clip, static_cast<float>(time));
            return;
        }
        if (time < length) {
            Apply(*clip, static_cast<float>(time));
            return;
        }
        // The end values are applied even before a handover, since the frame may have jumped past
        // the last key and the next clip may not name the same properties.
        Apply(*clip, clip->Length());
        const AnimationClip* next = clip->next.empty() ? nullptr : FindClip(clip->next);
        if (!next || handovers >= MAX_HANDOVERS_PER_FRAME) {
            playing = false;
            time = length;
            return;
        }
        // With a length of 0.4 and a time of 0.5, the next clip starts at 0.1 and the loop applies
        // it in this same frame.
        time -= length;  // the rest of the frame runs in the next clip
        currentName = next->name;
    }
}

// A property that no key of the clip names yields nullopt and leaves the node as it is, so clips
// can animate separate properties.
void Animator::Apply(const AnimationClip& clip, float at) {
    scene::Node& node = GetNode();
    if (auto p = Sample(clip, at, &AnimationKey::position)) {
        node.position.x = p->x;
        node.position.y = p->y;
    }
    if (auto s = Sample(clip, at, &AnimationKey::scale)) {
        node.scale.x = s->x;
        node.scale.y = s->y;
    }
    if (auto r = Sample(clip, at, &AnimationKey::rotation)) node.rotation.z = *r;
    if (auto a = Sample(clip, at, &AnimationKey::alpha)) node.tint.a = *a;
}

}  // namespace engine::ui

namespace engine::scene {

void FieldCodec<ui::AnimationClip>::Load(ui::AnimationClip& out, const nlohmann::json& value, Node& owner,
                                         LoadContext& context) {
    if (!value.is_object()) context.Fail("a clip must be an object with name and keys");
    // Clears what `out` held, so fields absent from the JSON get their defaults.
    out = {};
    for (auto& [key, item] : value.items()) {
        if (key == "name")
            LoadString(out.name, item, context);
        else if (key == "trigger")
            LoadString(out.trigger, item, context);
        else if (key == "next")
            LoadString(out.next, item, context);
        else if (key == "loop")
            LoadBool(out.loop, item, context);
        else if (key == "keys") {
            if (!item.is_array() || item.empty()) context.Fail("clip keys must be a non-empty list");
            for (auto& k : item) {
                if (!k.is_object()) context.Fail("a clip key must be an object");
                ui::AnimationKey animationKey;
                // Tracked apart from the value, because 0 is both the default and a valid time.
                bool hasTime = false;
                for (auto& [field, v] : k.items()) {
                    if (field == "time") {
                        FieldCodec<float>::Load(animationKey.time, v, owner, context);
                        hasTime = true;
                    } else if (field == "position") {
                        // emplace() engages the optional, which is what marks the property as
                        // named by this key.
                        FieldCodec<Vector2>::Load(animationKey.position.emplace(), v, owner, context);
                    } else if (field == "scale") {
                        if (v.is_number()) {
                            // A single number scales both axes: 1.5 becomes (1.5, 1.5).
                            float s = v.get<float>();
                            animationKey.scale = Vector2{s, s};
                        } else {
                            FieldCodec<Vector2>::Load(animationKey.scale.emplace(), v, owner, context);
                        }
                    } else if (field == "rotation") {
                        FieldCodec<float>::Load(animationKey.rotation.emplace(), v, owner, context);
                    } else if (field == "alpha") {
                        FieldCodec<float>::Load(animationKey.alpha.emplace(), v, owner, context);
                    } else if (field == "curve") {
                        FieldCodec<ui::AnimationKey::Curve>::Load(animationKey.curve, v, owner, context);
                    } else {
                        context.Fail("unknown clip key field \"" + field + "\"");
                    }
                }
                if (!hasTime) context.Fail("a clip key needs a time");
                if (animationKey.time < 0.0f) context.Fail("clip key times cannot be negative");
                // Equal times pass and make a jump: with two keys at 0.5, the first value shows at
                // 0.5 and the second applies right after.
                if (!out.keys.empty() && animationKey.time < out.keys.back().time)
                    context.Fail("clip keys must be in time order");
                out.keys.push_back(animationKey);
            }
        } else {
            context.Fail("unknown clip field \"" + key + "\"");
        }
    }
    // Checked after the loop, since the fields may come in any order.
    if (out.name.empty()) context.Fail("a clip needs a name");
    if (out.keys.empty()) context.Fail("clip \"" + out.name + "\" has no keys");
}

}  // namespace engine::scene
