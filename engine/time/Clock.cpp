/*
 * Moves game time on frame by frame: the real step is clamped once, then feeds the unscaled and
 * scaled totals.
 */
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine::time {

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

void Clock::Reset() { *this = Clock(); }

void Clock::Advance(double realSeconds) {
    double step = std::clamp(realSeconds, 0.0, MAX_STEP);
    unscaledDeltaTime = step;
    unscaledTime += step;
    deltaTime = step * timeScale;
    time += deltaTime;
    ++frameCount;
}

}  // namespace engine::time
