/*
 * Checks the conversion between floats and decimal text in both directions. Fixed tables pin the
 * format and the accepted syntax, and random bit patterns then test two wider rules: a written
 * finite float parses back to an equal value, and the text equals that of std::to_chars where the
 * library offers it. The generators have constant seeds, so a failure repeats on the next run.
 */
#include "engine/platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
// Defined only where the library announces its floating-point conversions; without it the
// comparison test skips itself.
#define MAQ_HAS_FLOAT_CHARCONV 1
#endif

using engine::platform::NumberText;
using Format = NumberText::Format;

namespace {

// Copies the bits with memcpy because reading them through a cast pointer would break the aliasing
// rules. Every pattern is accepted, so the result may be NaN or infinite.
float FromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// General takes the shorter of the two notations: 16777216 needs 8 characters against 13 for
// 1.6777216e+07, while 1e+20 needs 5 against 21 in fixed form.
TEST(NumberText, WritesTheShortestTextInEachFormat) {
    struct Case {
        float value;
        Format format;
        const char* text;
    } cases[] = {
        {0.7f, Format::General, "0.7"},
        {96.0f, Format::General, "96"},
        {1.968504f, Format::General, "1.968504"},
        {2.0f / 3.0f, Format::General, "0.6666667"},
        {-0.25f, Format::General, "-0.25"},
        {1e20f, Format::General, "1e+20"},
        {1e-5f, Format::General, "1e-05"},
        {0.0001f, Format::General, "1e-04"},  // shorter than "0.0001"
        {0.001f, Format::General, "0.001"},   // as long as "1e-03": fixed wins the tie
        {0.0f, Format::General, "0"},
        {-0.0f, Format::General, "-0"},
        {16777216.0f, Format::General, "16777216"},
        {1e15f, Format::Fixed, "999999986991104"},  // a whole number past its digits is written exactly
        {1e-6f, Format::Fixed, "0.000001"},
        {123.5f, Format::Scientific, "1.235e+02"},
        {0.0f, Format::Scientific, "0e+00"},
        {std::numeric_limits<float>::max(), Format::Scientific, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), Format::General, "1e-45"},
        {std::numeric_limits<float>::infinity(), Format::General, "inf"},
        {-std::numeric_limits<float>::infinity(), Format::Fixed, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), Format::General, "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::Float(c.value, c.format), c.text) << c.text;
}

TEST(NumberText, EveryTextReadsBackAsTheSameFloat) {
    std::mt19937 bits(7);
    for (int i = 0; i < 5000; ++i) {
        float f = FromBits(static_cast<std::uint32_t>(bits()));
        // NaN is unequal even to itself, so the comparison below could not hold for it. Infinities
        // are left out with it.
        if (!std::isfinite(f)) continue;
        for (Format format : {Format::General, Format::Fixed, Format::Scientific}) {
            auto text = NumberText::Float(f, format);
            auto back = NumberText::ParseFloat(text);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_EQ(*back, f) << text;
        }
    }
}

// The texts match the standard library's own where it has the float overloads: random bit patterns,
// every float just above 1, and the powers of two (where the rounding interval is uneven).
TEST(NumberText, MatchesToCharsWhereTheLibraryHasIt) {
#ifndef MAQ_HAS_FLOAT_CHARCONV
    GTEST_SKIP() << "this standard library has no float std::to_chars to compare with";
#else
    std::mt19937 random(11);
    // A failed ASSERT returns from this lambda only, so the loops below go on to their next value.
    // to_chars writes no terminating zero, which is why each string ends at the returned pointer.
    auto check = [](float f) {
        char buffer[128];
        auto general = std::to_chars(buffer, buffer + sizeof buffer, f);
        ASSERT_EQ(NumberText::Float(f), std::string(buffer, general.ptr));
        auto fixed = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
        ASSERT_EQ(NumberText::Float(f, Format::Fixed), std::string(buffer, fixed.ptr));
        auto scientific = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
        ASSERT_EQ(NumberText::Float(f, Format::Scientific), std::string(buffer, scientific.ptr));
    };
    // Patterns that are not finite stay in here, since texts are compared and not values.
    for (int i = 0; i < 6000; ++i) check(FromBits(static_cast<std::uint32_t>(random())));
    for (std::uint32_t i = 0; i < 3000; ++i) check(FromBits(0x3f800000u + i));
    // 2^-149 is the smallest subnormal float and 2^127 the largest power of two a float holds.
    for (int e = -149; e <= 127; ++e) check(std::ldexp(1.0f, e));
#endif
}

TEST(NumberText, ParsesOnlyWholeDecimalTexts) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.7", 0.7},
        {"-12", -12.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {".5", 0.5},
        {"5.", 5.0},
        {"007", 7.0},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"0e-400", 0.0},
    };
    // In the table, 1e400 and 1e-400 are refused because a double can hold neither, while 0e-400
    // is truly zero and passes.
    for (const auto& c : cases) EXPECT_EQ(NumberText::ParseDouble(c.text), c.value) << '"' << c.text << '"';
    // 1e39 would fit a double but lies above the largest float, about 3.4e38.
    EXPECT_FALSE(NumberText::ParseFloat("1e39").has_value());
    EXPECT_EQ(NumberText::ParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isinf(*NumberText::ParseDouble("-Infinity")));
    EXPECT_TRUE(std::isnan(*NumberText::ParseFloat("NaN")));
    // Three hundred ones are about 1.1e299, still within a double's range, so it is not the size
    // of the number that gets this text refused.
    EXPECT_FALSE(NumberText::ParseDouble(std::string(300, '1')).has_value());
}

TEST(NumberText, ShortestDoubleKeepsTheFloatsDecimalText) {
    // A plain cast of 0.7f would give about 0.69999999; the result must be the double nearest to
    // the short text 0.7.
    EXPECT_EQ(NumberText::ShortestDouble(0.7f), 0.7);
    EXPECT_EQ(NumberText::ShortestDouble(0.1f), 0.1);
    EXPECT_EQ(NumberText::ShortestDouble(-3.0f), -3.0);
    EXPECT_EQ(NumberText::ShortestDouble(16777216.0f), 16777216.0);
}
