/*
 * Pins the easing curves of TweenStatic to known numbers. The CURVES table drives two of the
 * tests: one compares the scalar results with the row's midpoint, end and monotonic columns, the
 * other holds the vector form to the scalar one. The remaining tests cover what a table row can't
 * express: the exact branch taken at the bounce joints, the size of the overshoot, and the error
 * for a type without a curve. Arguments run type, elapsed time t, duration d, start b, change c.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/tween/TweenStatic.h"

using game::TweenStatic;
using Type = TweenStatic::TweenType;
using engine::scene::Vector3;

namespace {

float Unit(Type type, float t) { return TweenStatic::ChangeFloat(type, t, 1.0f, 0.0f, 1.0f); }

// b = 0, c = 1, d = 1: the value half way, the values at both ends, and whether it never goes back.
struct CurveCase {
    Type type;
    const char* name;
    float atHalf;
    bool exactStart;  // exactly b at t = 0
    bool exactEnd;    // exactly b + c at t = d
    bool monotonic;
};

// The In and Out midpoints mirror each other and add up to 1: EaseIn gives 0.5^3 = 0.125 and
// EaseOut 1 - 0.125 = 0.875.
const std::vector<CurveCase> CURVES = {
    {Type::None, "None", 0.5f, true, false, true},
    {Type::EaseIn, "EaseIn", 0.125f, true, false, true},
    {Type::EaseOut, "EaseOut", 0.875f, true, false, true},
    {Type::EaseInOut, "EaseInOut", 0.5f, true, false, true},
    {Type::BounceIn, "BounceIn", 0.234375f, false, false, false},
    {Type::BounceOut, "BounceOut", 0.765625f, true, false, false},
    {Type::BounceInOut, "BounceInOut", 0.5f, false, false, false},
    {Type::ElasticIn, "ElasticIn", -0.015625f, true, true, false},   // 2^-5 · sin(-π/6 + 2π·k) · -1
    {Type::ElasticOut, "ElasticOut", 1.015625f, true, true, false},  // 1 + 2^-5 · sin(5π/6)
    {Type::ElasticInOut, "ElasticInOut", 0.5f, true, true, false},
    {Type::BackIn, "BackIn", -0.0876975f, true, false, false},
    {Type::BackOut, "BackOut", 1.0876975f, true, false, false},
    {Type::BackInOut, "BackInOut", 0.5f, true, false, false},
};

TEST(TweenStaticTest, EveryCurveStartsAtBEndsAtBPlusCAndHasItsMidpoint) {
    // A negative change and a duration other than 1 catch a curve that mixes up b and c or forgets
    // to divide by d; the end value here is 1.5.
    const float b = 3.5f, c = -2.0f, d = 2.0f;
    for (const auto& curve : CURVES) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(Unit(curve.type, 0.5f), curve.atHalf, 1e-5f);
        float start = TweenStatic::ChangeFloat(curve.type, 0.0f, d, b, c);
        float end = TweenStatic::ChangeFloat(curve.type, d, d, b, c);
        if (curve.exactStart)
            EXPECT_EQ(start, b);
        else
            EXPECT_NEAR(start, b, 1e-5f);
        if (curve.exactEnd)
            EXPECT_EQ(end, b + c);
        else
            EXPECT_NEAR(end, b + c, 1e-5f);
        if (curve.monotonic) {
            float previous = Unit(curve.type, 0.0f);
            for (int i = 1; i <= 100; ++i) {
                float value = Unit(curve.type, static_cast<float>(i) / 100.0f);
                // Equal neighbours pass, so a flat stretch is allowed but a step back is not.
                EXPECT_GE(value, previous) << "at " << i;
                previous = value;
            }
        }
    }
}

TEST(TweenStaticTest, BounceOutBreakpointsTakeTheNextBranch) {
    struct Breakpoint {
        float x, shift, add;
    };
    for (auto [x, shift, add] :
         {Breakpoint{0.36363637f, 0.54545456f, 0.75f}, Breakpoint{0.72727275f, 0.8181818f, 0.9375f},
          Breakpoint{0.90909094f, 0.95454544f, 0.984375f}}) {
        SCOPED_TRACE(x);
        float y = x - shift;
        // For the first point y is about -0.181818, so 7.5625 * y * y + 0.75 is about 1. The arc
        // before it also reaches 1 here, so the near check below could not tell the two apart; the
        // exact comparison with the later arc's formula is what fixes the branch.
        EXPECT_EQ(Unit(Type::BounceOut, x), 7.5625f * y * y + add);
        EXPECT_NEAR(Unit(Type::BounceOut, x), 1.0f, 1e-5f);
    }
}

TEST(TweenStaticTest, BackCurvesOvershootAndElasticFollowsTheSignOfTheChange) {
    float peak = 0.0f, dip = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        peak = std::max(peak, Unit(Type::BackOut, t));
        dip = std::min(dip, Unit(Type::BackIn, t));
        // With b = 0, flipping the sign of c must mirror the curve bit for bit.
        EXPECT_EQ(TweenStatic::ChangeFloat(Type::ElasticOut, t, 1.0f, 0.0f, -1.0f), -Unit(Type::ElasticOut, t));
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_NEAR(dip, -0.1f, 0.01f);
}

TEST(TweenStaticTest, VectorEasesEachComponentAndAZeroChangeStaysPut) {
    const Vector3 start{10.0f, -4.0f, 0.5f}, delta{6.0f, 0.0f, -1.0f};
    for (const auto& curve : CURVES) {
        SCOPED_TRACE(curve.name);
        // Over the duration of 1.2 these times are the fractions 0, 0.25, about 0.417, 0.625 and
        // 1.
        for (float t : {0.0f, 0.3f, 0.5f, 0.75f, 1.2f}) {
            Vector3 v = TweenStatic::ChangeVector(curve.type, t, 1.2f, start, delta);
            EXPECT_EQ(v.x, TweenStatic::ChangeFloat(curve.type, t, 1.2f, start.x, delta.x));
            // delta.y is 0, so the result must equal the start exactly, even on curves that
            // overshoot.
            EXPECT_EQ(v.y, start.y);
            EXPECT_EQ(v.z, TweenStatic::ChangeFloat(curve.type, t, 1.2f, start.z, delta.z));
        }
    }
}

TEST(TweenStaticTest, ATypeOutsideTheCurvesRaises) {
    for (Type type : {Type::TOTAL, static_cast<Type>(-1), static_cast<Type>(40)}) {
        try {
            TweenStatic::ChangeFloat(type, 0.5f, 1.0f, 0.0f, 1.0f);
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            // The text is compared in full, so rewording the message breaks this test.
            EXPECT_STREQ(e.what(), "!!! ERRO !!! TweenStatic - Tipo de tween inexistente");
        }
        EXPECT_THROW(TweenStatic::ChangeVector(type, 0.5f, 1.0f, {}, {1, 1, 1}), std::runtime_error);
    }
}

}  // namespace
