#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

namespace engine::ui {

// One key of a clip: the values the node has at `time` (seconds from the clip's start). A key names
// only the properties it sets; each property moves between the keys that name it, and `curve` is how
// it arrives at this key from the previous one.
struct AnimationKey {
    enum class Curve { Linear, EaseIn, EaseOut, Smooth, TOTAL };

    float time = 0.0f;
    std::optional<scene::Vector2> position;  // layout units (z is left alone)
    std::optional<scene::Vector2> scale;
    std::optional<float> rotation;  // degrees, z
    std::optional<float> alpha;     // the node's tint alpha
    Curve curve = Curve::Linear;
};

// A named animation of a node, declared in the layout:
//   {"name": "LogoGameEntering", "trigger": "enter", "loop": false, "next": "LogoGameIdle",
//    "keys": [{"time": 0, "position": [0, 900], "alpha": 0},
//             {"time": 0.4, "position": [0, 520], "alpha": 1, "curve": "easeOut"}]}
// `trigger` (optional) is the trigger name that plays it; `next` (optional) the clip played when a clip
// that does not loop reaches its end. Keys are in time order; the clip lasts until its last key.
struct AnimationClip {
    std::string name;
    std::string trigger;
    std::string next;
    bool loop = false;
    std::vector<AnimationKey> keys;

    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// Curve value for progress t in [0, 1].
float EvaluateCurve(AnimationKey::Curve curve, float t);

// Plays named clips on its node in scaled game time (engine::time::Clock). `playOnStart` is played in
// the first frame unless a clip was started before. A clip that does not loop holds its last key.
class Animator : public scene::Component {
    MAQ_COMPONENT(Animator)
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;
    float speed = 1.0f;

    static void Describe(scene::ComponentType<Animator>& type);

    // Plays the clip from its start (also when it is the one playing) and applies its first values now.
    // False when there is no clip of that name (nothing changes then).
    bool Play(std::string_view clipName);
    // Plays the clip bound to the trigger; false when no clip has it.
    bool SetTrigger(std::string_view trigger);
    // Stops where it is; the node keeps its values.
    void Stop();

    // The clip last played ("" before any), whether it is still running, and its time in seconds.
    const std::string& CurrentClip() const { return currentName; }
    bool IsPlaying() const { return playing; }
    float ClipTime() const { return static_cast<float>(time); }
    const AnimationClip* FindClip(std::string_view clipName) const;

    void Start() override;
    void Update() override;

private:
    void Advance(double seconds);
    void Apply(const AnimationClip& clip, float at);

    std::string currentName;
    double time = 0.0;
    bool playing = false;
};

}  // namespace engine::ui

namespace engine::scene {

template <>
struct EnumNames<ui::AnimationKey::Curve> {
    static constexpr const char* const values[] = {"linear", "easeIn", "easeOut", "smooth"};
    static constexpr const char* const* names = values;
    static constexpr int count = 4;
};

// Clips in layout files (see AnimationClip); strict like every field.
template <>
struct FieldCodec<ui::AnimationClip> {
    static void Load(ui::AnimationClip& out, const nlohmann::json& value, Node& owner, LoadContext& context);
    static void Copy(const ui::AnimationClip& from, ui::AnimationClip& to, const CloneMap&) { to = from; }
};

}  // namespace engine::scene
