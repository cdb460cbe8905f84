/*
 * Computes the value of a tween at a moment from one of thirteen curves. ChangeFloat picks the
 * curve by type, and ChangeVector calls it once per axis with the same time. Each curve scales a
 * progress that goes from 0 to 1 by the change c and adds the start b. The functions keep no
 * state, and the duration must not be zero, since they divide by it.
 */
#include "game/tween/TweenStatic.h"

#include <cmath>
#include <stdexcept>

namespace game {

using engine::scene::Vector3;

namespace {

constexpr float TWO_PI = 6.2831855f;

// Base-2 power and sine rounded to single precision.
float Pow2(float y) { return static_cast<float>(std::pow(2.0, static_cast<double>(y))); }
float Sin(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }

}  // namespace

float TweenStatic::ChangeFloat(TweenType tweenType, float currentTime, float duration, float inital, float delta) {
    const float t = currentTime, d = duration, b = inital, c = delta;
    switch (tweenType) {
        case TweenType::None: return None(t, d, b, c);
        case TweenType::EaseIn: return EaseIn(t, d, b, c);
        case TweenType::EaseOut: return EaseOut(t, d, b, c);
        case TweenType::EaseInOut: return EaseInOut(t, d, b, c);
        case TweenType::BounceIn: return BounceIn(t, d, b, c);
        case TweenType::BounceOut: return BounceOut(t, d, b, c);
        case TweenType::BounceInOut: return BounceInOut(t, d, b, c);
        case TweenType::ElasticIn: return ElasticIn(t, d, b, c);
        case TweenType::ElasticOut: return ElasticOut(t, d, b, c);
        case TweenType::ElasticInOut: return ElasticInOut(t, d, b, c);
        case TweenType::BackIn: return BackIn(t, d, b, c);
        case TweenType::BackOut: return BackOut(t, d, b, c);
        case TweenType::BackInOut: return BackInOut(t, d, b, c);
        case TweenType::TOTAL: break;
    }
    // Reached by TOTAL and by numbers outside the enum, such as one cast from bad data.
    throw std::runtime_error("!!! ERRO !!! TweenStatic - Tipo de tween inexistente");
}

Vector3 TweenStatic::ChangeVector(TweenType tweenType, float currentTime, float duration, Vector3 inital,
                                  Vector3 delta) {
    return {ChangeFloat(tweenType, currentTime, duration, inital.x, delta.x),
            ChangeFloat(tweenType, currentTime, duration, inital.y, delta.y),
            ChangeFloat(tweenType, currentTime, duration, inital.z, delta.z)};
}

// Straight line: a quarter of the way from 10 with a change of 40 gives 20.
float TweenStatic::None(float t, float d, float b, float c) { return t * c / d + b; }

float TweenStatic::EaseIn(float t, float d, float b, float c) {
    float x = t / d;
    return c * x * x * x + b;
}

// EaseIn's cubic turned round, fast first: half way it has covered 0.875 of the change, where
// EaseIn has covered 0.125.
float TweenStatic::EaseOut(float t, float d, float b, float c) {
    float x = t / d - 1.0f;
    return c * (x * x * x + 1.0f) + b;
}

// x runs from 0 to 2, one unit for each half. The halves meet at x = 1, where both give c / 2 + b.
float TweenStatic::EaseInOut(float t, float d, float b, float c) {
    float x = t / (d * 0.5f);
    if (x < 1.0f) return c * 0.5f * x * x * x + b;
    float y = x - 2.0f;
    return c * 0.5f * (y * y * y + 2.0f) + b;
}

// Four parabolas of equal curvature. Progress reaches 1 at each boundary, then dips to 0.75,
// 0.9375 and 0.984375 in the middle of the later pieces. At x = 0.5, y is about -0.045 and f about
// 0.766.
float TweenStatic::BounceOut(float t, float d, float b, float c) {
    float x = t / d;
    float f;
    if (x < 0.36363637f) {
        f = 7.5625f * x * x;
    } else if (x < 0.72727275f) {
        float y = x - 0.54545456f;
        f = 7.5625f * y * y + 0.75f;
    } else if (x < 0.90909094f) {
        float y = x - 0.8181818f;
        f = 7.5625f * y * y + 0.9375f;
    } else {
        float y = x - 0.95454544f;
        f = 7.5625f * y * y + 0.984375f;
    }
    return f * c + b;
}

// BounceOut played backwards and subtracted from the whole change; the start b is added here, so
// the inner call gets 0.
float TweenStatic::BounceIn(float t, float d, float b, float c) { return b + c - BounceOut(d - t, d, 0.0f, c); }

// Each half runs a full bounce at double speed and half height; at t = d / 2 the second branch
// gives c / 2 + b.
float TweenStatic::BounceInOut(float t, float d, float b, float c) {
    if (t < d * 0.5f) return (c - BounceOut(d - 2.0f * t, d, 0.0f, c)) * 0.5f + b;
    return BounceOut(2.0f * t - d, d, 0.0f, c) * 0.5f + c * 0.5f + b;
}

float TweenStatic::ElasticIn(float t, float d, float b, float c) {
    // Without this, the formula would start about c / 2048 away from b. The check also comes
    // before the division by d.
    if (t == 0.0f) return b;
    float x = t / d;
    if (x == 1.0f) return b + c;
    float p = d * 0.3f;
    // A quarter of the period: at the end of the run the sine is then exactly at -1, which makes
    // the formula arrive at b + c.
    float s = p * 0.25f;
    float y = x - 1.0f;
    return b - Pow2(10.0f * y) * c * Sin((y * d - s) * TWO_PI / p);
}

float TweenStatic::ElasticOut(float t, float d, float b, float c) {
    if (t == 0.0f) return b;
    float x = t / d;
    if (x == 1.0f) return b + c;
    // The wave's period is 0.3 of the duration, so the number of swings does not depend on the
    // duration.
    float p = d * 0.3f;
    float s = p * 0.25f;
    return Pow2(-10.0f * x) * c * Sin((x * d - s) * TWO_PI / p) + c + b;
}

float TweenStatic::ElasticInOut(float t, float d, float b, float c) {
    if (t == 0.0f) return b;
    float x = t / (d * 0.5f);
    if (x == 2.0f) return b + c;
    constexpr float PERIOD = 0.3f * 1.5f;  // 0.45000002 in single precision
    float p = d * PERIOD;
    float s = p * 0.25f;
    float y = x - 1.0f;
    // The swing grows up to the middle and decays after it. At x = 1 the sine is -1, so both
    // branches give b + c / 2.
    if (x < 1.0f) return b + Pow2(10.0f * y) * c * Sin((y * d - s) * TWO_PI / p) * -0.5f;
    return Pow2(-10.0f * y) * c * Sin((y * d - s) * TWO_PI / p) * 0.5f + c + b;
}

float TweenStatic::BackIn(float t, float d, float b, float c) {
    float x = t / d;
    return c * x * x * (2.70158f * x - 1.70158f) + b;
}

float TweenStatic::BackOut(float t, float d, float b, float c) {
    float x = t / d - 1.0f;
    return c * (x * x * (2.70158f * x + 1.70158f) + 1.0f) + b;
}

// A wider pull than BackIn, as each half covers only half the change: a quarter of the way in, the
// value is about b - 0.1 * c.
float TweenStatic::BackInOut(float t, float d, float b, float c) {
    float x = t / (d * 0.5f);
    if (x < 1.0f) return c * 0.5f * x * x * (3.5949094f * x - 2.5949094f) + b;
    float y = x - 2.0f;
    return c * 0.5f * (y * y * (3.5949094f * y + 2.5949094f) + 2.0f) + b;
}

}  // namespace game
