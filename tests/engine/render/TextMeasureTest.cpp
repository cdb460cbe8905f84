/*
 * Checks that TextCache::Measure gives the same width, height and line count from its memo as a
 * renderer that has measured nothing before. Each case is asked of a new renderer, then twice of
 * one shared cache, and once more after a flood of other texts has taken the memo past its bound.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextCache.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace engine::render;
using engine::render::sdl::SdlRenderer;

namespace {

TextStyle StyleOf(int pixelSize, int wrapWidth = 0, bool bold = false) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.wrapWidth = wrapWidth;
    style.bold = bold;
    return style;
}

bool Same(const TextMetrics& a, const TextMetrics& b) {
    return a.width == b.width && a.height == b.height && a.lines == b.lines;
}

// Kept answers are those of a fresh layout, for every part of the style, also after the memo has been
// forgotten at its bound.
TEST(TextMeasureTest, KeptAnswersAreThoseOfAFreshLayout) {
    auto renderer = SdlRenderer::CreateSoftware(64, 64);
    TextCache& texts = renderer->Texts();
    struct Case {
        const char* text;
        TextStyle style;
    };
    const Case cases[] = {
        {"Obrigado pela preferência!", StyleOf(40)},
        {"Obrigado pela preferência!", StyleOf(41)},
        {"Obrigado pela preferência!", StyleOf(40, 0, true)},
        {"Obrigado pela preferência!", StyleOf(40, 200)},
        {"$ 9.998", StyleOf(40)},
    };
    TextMetrics first[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A renderer of its own per case, so the reference answer cannot come from an earlier
        // question.
        auto fresh = SdlRenderer::CreateSoftware(64, 64);
        first[i] = fresh->Texts().Measure(cases[i].text, cases[i].style);
        EXPECT_TRUE(Same(texts.Measure(cases[i].text, cases[i].style), first[i])) << i;
        EXPECT_TRUE(Same(texts.Measure(cases[i].text, cases[i].style), first[i])) << i << " asked again";
    }
    // Size 41 against 40, the wrap at 200 and bold each change the answer, so a memo key lacking
    // one of them would have mixed up entries.
    EXPECT_GT(first[1].width, first[0].width);
    EXPECT_GT(first[3].lines, first[0].lines);
    EXPECT_NE(first[2].width, first[0].width);
    // Ten more distinct texts than the memo may hold, so entries have to be dropped on the way.
    for (std::size_t n = 0; n < TextCache::MAX_MEASURED + 10; ++n) texts.Measure(std::to_string(n), StyleOf(20));
    EXPECT_LE(texts.Measured(), TextCache::MAX_MEASURED);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Same(texts.Measure(cases[i].text, cases[i].style), first[i])) << i << " past the bound";
}

}  // namespace
