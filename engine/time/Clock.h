#pragma once

#include <cstdint>

namespace engine::time {

// The game clock: scaled time since start. Game time advances by the real frame step (capped at
// MAX_STEP seconds) times the time scale; it stands still while the scale is 0.
class Clock {
public:
    static constexpr double MAX_STEP = 0.1;

    static Clock& Main();

    void Reset();
    // Advances one frame by a real step in seconds.
    void Advance(double realSeconds);

    float Time() const { return static_cast<float>(time); }
    double TimePrecise() const { return time; }
    float DeltaTime() const { return static_cast<float>(deltaTime); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime); }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    std::uint64_t FrameCount() const { return frameCount; }

private:
    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
};

}  // namespace engine::time
