#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"
#include "game/tween/TweenStatic.h"

namespace game {

// What every tween component shares: the curve, the duration, the run state and its timing.
// A run starts with Play (at once, or after a delayed call in game time), or on the first frame when
// IsPlaying is set (in a layout, or by a Play before that frame), after Delay seconds.
// Every frame of a run writes the eased value; the first frame in which more than Duration seconds of
// game time have passed writes the final value exactly, calls callbackFunction, then destroys the node
// if destroyOnEnd. IsPlaying stays set after the end; a later Play runs again from the start value.
class TweenBase : public engine::scene::Component {
public:
    TweenStatic::TweenType TweenType = TweenStatic::TweenType::None;
    float Duration = 1.0f;
    bool IsPlaying = false;
    float Delay = 0.0f;
    float timeStarted = 0.0f;
    bool isOver = false;
    bool destroyOnEnd = false;
    std::function<void()> callbackFunction;

    // 0: a run starts now. Otherwise a run starts after timeDelay seconds of game time, unless this
    // node is destroyed or deactivated first; a second delayed Play does not cancel the first.
    void Play(float timeDelay);
    void InternalPlay();

    void Start() override;
    void Update() override;

protected:
    // The layout fields every tween component has.
    template <class T>
    static void DescribeRun(engine::scene::ComponentType<T>& t) {
        t.Field("TweenType", &TweenBase::TweenType)
            .Field("Duration", &TweenBase::Duration)
            .Field("IsPlaying", &TweenBase::IsPlaying)
            .Field("Delay", &TweenBase::Delay)
            .Field("destroyOnEnd", &TweenBase::destroyOnEnd);
    }
    void SetRun(TweenStatic::TweenType type, float duration, bool destroy, std::function<void()> callback);

    // First frame: look up what is driven and compute the delta from the current fields.
    virtual void Bind() = 0;
    // Writes the value at `elapsed` seconds of the run.
    virtual void Apply(float elapsed) = 0;
    // Writes the final value exactly.
    virtual void ApplyFinal() = 0;
};

}  // namespace game
