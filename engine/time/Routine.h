#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace engine::time {

// A timed routine: resumed by the frame loop when its wait in scaled game time is over.
// Resume() runs the next step and returns the seconds to wait before the following one
// (0 = the next frame), or nullopt when the routine has ended. The first step runs when it is started.
class Routine {
public:
    virtual ~Routine() = default;
    virtual std::optional<float> Resume() = 0;
};

// A routine from a step function.
class FunctionRoutine : public Routine {
public:
    explicit FunctionRoutine(std::function<std::optional<float>()> step) : step(std::move(step)) {}
    std::optional<float> Resume() override { return step(); }

private:
    std::function<std::optional<float>()> step;
};

// Waits `seconds` of game time, then calls `callback` once.
std::unique_ptr<Routine> MakeDelay(float seconds, std::function<void()> callback);

}  // namespace engine::time
