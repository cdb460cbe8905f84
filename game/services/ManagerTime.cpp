/*
 * Pausing writes a flag and the main clock's time scale together, while delayed work runs as
 * routines that wait once and then fire a callback. After uses the instance that claimed itself in
 * Awake, or the engine's delay when there is none, so callers need not check for one.
 */
#include "game/services/ManagerTime.h"

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "game/core/SingleInstance.h"

namespace game {

using engine::time::Clock;

ManagerTime* ManagerTime::Instance = nullptr;

// The first call hands back the wait and the second fires the callback and ends the routine. The
// step becomes Finished before the callback runs, so resuming again from inside it cannot fire it
// twice.
std::optional<float> ManagerTime::DelayedCall::Resume() {
    switch (step) {
        case Step::NotStarted: step = Step::Waiting; return timeWaiting;
        case Step::Waiting:
            step = Step::Finished;
            if (callback) callback();
            return std::nullopt;
        case Step::Finished: break;
    }
    return std::nullopt;
}

void ManagerTime::Describe(engine::scene::ComponentType<ManagerTime>&) {}

void ManagerTime::Awake() { ClaimInstance(Instance, *this); }

void ManagerTime::OnDestroy() { ReleaseInstance(Instance, *this); }

void ManagerTime::isPaused(bool value) {
    _isPaused = value;
    Clock::Main().SetTimeScale(value ? 0.0f : 1.0f);
}

void ManagerTime::Pause() { isPaused(true); }

void ManagerTime::Continue() { isPaused(false); }

std::unique_ptr<engine::time::Routine> ManagerTime::WaitSomeSecondsTo(float timeWaiting,
                                                                      std::function<void()> callback) {
    return std::make_unique<DelayedCall>(timeWaiting, std::move(callback));
}

void ManagerTime::After(engine::scene::Component& owner, float seconds, std::function<void()> callback) {
    if (Instance)
        owner.StartRoutine(Instance->WaitSomeSecondsTo(seconds, std::move(callback)));
    else
        owner.StartRoutine(engine::time::MakeDelay(seconds, std::move(callback)));
}

void ManagerTime::ResetForNewScene() {
    if (Instance) Instance->isPaused(false);
    // Without an instance this line alone restores the scale.
    Clock::Main().SetTimeScale(1.0f);
}

}  // namespace game
