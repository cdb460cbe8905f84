#include "game/tween/TweenBase.h"

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "game/services/ManagerTime.h"

namespace game {

using engine::time::Clock;

void TweenBase::SetRun(TweenStatic::TweenType type, float duration, bool destroy, std::function<void()> callback) {
    TweenType = type;
    Duration = duration;
    destroyOnEnd = destroy;
    callbackFunction = std::move(callback);
}

void TweenBase::Play(float timeDelay) {
    if (timeDelay == 0.0f) {
        InternalPlay();
        return;
    }
    // The routine belongs to this component and ends with it, so `this` is alive when it fires.
    auto start = [this] { InternalPlay(); };
    ManagerTime::After(*this, timeDelay, start);
}

void TweenBase::InternalPlay() {
    isOver = false;
    timeStarted = Clock::Main().Time();
    IsPlaying = true;
}

void TweenBase::Start() {
    Bind();
    if (!IsPlaying) return;
    IsPlaying = false;
    StartRoutine(engine::time::MakeDelay(Delay, [this] {
        timeStarted = Clock::Main().Time();
        IsPlaying = true;
    }));
}

void TweenBase::Update() {
    if (!IsPlaying || isOver) return;
    float elapsed = Clock::Main().Time() - timeStarted;
    if (Duration < elapsed) {
        isOver = true;
        ApplyFinal();
        // A copy: the callback may configure this tween again.
        if (auto callback = callbackFunction) callback();
        if (destroyOnEnd) GetNode().Destroy();
        return;
    }
    Apply(elapsed);
}

}  // namespace game
