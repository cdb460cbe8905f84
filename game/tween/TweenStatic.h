#pragma once

#include <cstdint>

#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"

namespace game {

// Easing curves: given the time elapsed since a tween started (t), its duration (d), its start value (b)
// and the change to apply (c), the value at that moment. Single precision throughout; no clamping, so
// times outside 0..d extrapolate. A type outside the curves raises std::runtime_error.
class TweenStatic {
public:
    enum class TweenType : std::int32_t {
        None = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        BounceIn = 4,
        BounceOut = 5,
        BounceInOut = 6,
        ElasticIn = 7,
        ElasticOut = 8,
        ElasticInOut = 9,
        BackIn = 10,
        BackOut = 11,
        BackInOut = 12,
        TOTAL = 13,
    };

    static float ChangeFloat(TweenType tweenType, float currentTime, float duration, float inital, float delta);
    static engine::scene::Vector3 ChangeVector(TweenType tweenType, float currentTime, float duration,
                                               engine::scene::Vector3 inital, engine::scene::Vector3 delta);

private:
    static float None(float currentTime, float duration, float initial, float delta);
    static float EaseIn(float currentTime, float duration, float initial, float delta);
    static float EaseOut(float currentTime, float duration, float initial, float delta);
    static float EaseInOut(float currentTime, float duration, float initial, float delta);
    static float BounceIn(float currentTime, float duration, float initial, float delta);
    static float BounceOut(float currentTime, float duration, float initial, float delta);
    static float BounceInOut(float currentTime, float duration, float initial, float delta);
    static float ElasticIn(float currentTime, float duration, float initial, float delta);
    static float ElasticOut(float currentTime, float duration, float initial, float delta);
    static float ElasticInOut(float currentTime, float duration, float initial, float delta);
    static float BackIn(float currentTime, float duration, float initial, float delta);
    static float BackOut(float currentTime, float duration, float initial, float delta);
    static float BackInOut(float currentTime, float duration, float initial, float delta);
};

}  // namespace game

namespace engine::scene {
// Layout files name the curves ("EaseOut") or give their number; TOTAL is not a curve.
template <>
struct EnumNames<game::TweenStatic::TweenType> {
    static constexpr const char* const NAMES[] = {"None",      "EaseIn",      "EaseOut",   "EaseInOut",  "BounceIn",
                                                  "BounceOut", "BounceInOut", "ElasticIn", "ElasticOut", "ElasticInOut",
                                                  "BackIn",    "BackOut",     "BackInOut"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 13;
};
}  // namespace engine::scene
