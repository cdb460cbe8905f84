#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Routine.h"

namespace game {

// The time service: the pause state, applied as the game clock's time scale (0 paused, 1 running), and
// delayed calls. Single instance, survives scene changes; a second copy destroys its own node.
class ManagerTime : public engine::scene::Component {
    MAQ_COMPONENT(ManagerTime)
public:
    // A timed routine that waits a number of seconds of game time, then calls its callback once.
    // It belongs to the component that starts it and ends for good with it.
    class DelayedCall : public engine::time::Routine {
    public:
        enum class Step { NotStarted, Waiting, Finished };

        DelayedCall(float timeWaiting, std::function<void()> callback)
            : timeWaiting(timeWaiting), callback(std::move(callback)) {}
        std::optional<float> Resume() override;
        Step CurrentStep() const { return step; }

    private:
        Step step = Step::NotStarted;
        float timeWaiting;
        std::function<void()> callback;
    };

    static ManagerTime* Instance;

    bool _isPaused = false;

    static void Describe(engine::scene::ComponentType<ManagerTime>& type);
    void Awake() override;
    void OnDestroy() override;

    // The pause state; writing it also sets the time scale (0 for true, 1 for false), even when unchanged.
    bool isPaused() const { return _isPaused; }
    void isPaused(bool value);
    void Pause();
    void Continue();

    // Builds a delayed call without starting it; the caller starts it on one of its own components
    // (Component::StartRoutine). A wait of 0 still lets one frame pass.
    std::unique_ptr<engine::time::Routine> WaitSomeSecondsTo(float timeWaiting, std::function<void()> callback);
    // Runs `callback` after `seconds` of game time, as a routine owned by `owner` (it ends with it):
    // a delayed call of the instance, or the engine's delay while the service is not up.
    static void After(engine::scene::Component& owner, float seconds, std::function<void()> callback);

    // Every scene starts with time running: clears the pause of the instance (if any) and sets the
    // time scale to 1. The scene switch calls it before a scene is loaded.
    static void ResetForNewScene();
};

}  // namespace game
