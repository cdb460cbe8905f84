/*
 * Builds a delay as a two-step routine: the first resume returns the wait, the second runs the
 * callback, if set, and ends.
 */
#include "engine/time/Routine.h"

namespace engine::time {

std::unique_ptr<Routine> MakeDelay(float seconds, std::function<void()> callback) {
    return std::make_unique<FunctionRoutine>(
        [seconds, callback = std::move(callback), waited = false]() mutable -> std::optional<float> {
            if (!waited) {
                waited = true;
                return seconds;
            }
            if (callback) callback();
            return std::nullopt;
        });
}

}  // namespace engine::time
