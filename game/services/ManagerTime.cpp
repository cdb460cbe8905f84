#include "game/services/ManagerTime.h"

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"

namespace game {

using engine::time::Clock;

ManagerTime* ManagerTime::Instance = nullptr;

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

void ManagerTime::Awake() {
    if (!Instance) {
        Instance = this;
        GetNode().KeepAcrossScenes();
    } else if (Instance != this) {
        GetNode().Destroy();
    }
}

void ManagerTime::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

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

void ManagerTime::ResetForNewScene() {
    if (Instance) Instance->isPaused(false);
    Clock::Main().SetTimeScale(1.0f);
}

}  // namespace game
