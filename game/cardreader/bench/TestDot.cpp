/*
 * Paints and numbers a touch marker from its finger id, then steps its opacity down or restores
 * it. Either handle may be empty, and the methods then skip that part.
 */
#include "game/cardreader/bench/TestDot.h"

#include <algorithm>
#include <string>

#include "game/core/MyUtil.h"

namespace game {

void TestDot::Describe(engine::scene::ComponentType<TestDot>& t) {
    t.Field("slicedSprite", &TestDot::slicedSprite).Field("textMesh", &TestDot::textMesh);
}

void TestDot::Configure(std::int64_t i) {
    static constexpr engine::scene::Color COLORS[] = {
        MyUtil::COLOR_PIN_BLUE_OFF, MyUtil::COLOR_PIN_GREEN_OFF, MyUtil::COLOR_PIN_YELLOW, MyUtil::COLOR_PIN_RED,
        MyUtil::COLOR_PIN_YELLOW,   MyUtil::COLOR_PIN_PURPLE,    MyUtil::COLOR_PIN_GREY,
    };
    // The range test comes before the indexing, because an id can be negative or lie past the
    // table's seven entries.
    if (auto* image = slicedSprite.Get(); image && i >= 0 && i < static_cast<std::int64_t>(std::size(COLORS)))
        image->color = COLORS[i];
    if (auto* text = textMesh.Get()) text->SetText(std::to_string(i));
}

void TestDot::DecreaseAlpha() {
    auto* image = slicedSprite.Get();
    auto* text = textMesh.Get();
    float alpha = image ? image->color.a : 0.0f;
    // The dot's alpha decides for both parts: from 1 it goes to about 0.6, 0.2 and then 0. Without
    // an image it counts as 0, so the number vanishes on the first call.
    bool fades = alpha - ALPHA_STEP > 0.0f;
    if (image) image->color.a = fades ? image->color.a - ALPHA_STEP : 0.0f;
    if (text) text->color.a = fades ? std::max(0.0f, text->color.a - ALPHA_STEP) : 0.0f;
}

void TestDot::RevertAlphaDefault() {
    if (auto* image = slicedSprite.Get()) image->color.a = 1.0f;
    if (auto* text = textMesh.Get()) text->color.a = 1.0f;
}

}  // namespace game
