/*
 * Measures the display once at start, writes the figures to the text and sizes the sprite from
 * them. Inches times dpi give screen pixels, and the ratio turns those into units of a 720-wide
 * frame.
 */
#include "game/cardreader/bench/ConfigTest.h"

#include "engine/platform/ScreenMetrics.h"
#include "game/cardreader/NumberText.h"

namespace game {

void ConfigTest::Describe(engine::scene::ComponentType<ConfigTest>& t) {
    t.Field("textLog", &ConfigTest::textLog).Field("sprite", &ConfigTest::sprite);
}

void ConfigTest::Start() {
    auto& metrics = engine::platform::ScreenMetrics::Main();
    float dpi = metrics.Dpi();
    int width = metrics.PixelWidth();
    float widthPixel = dpi * WIDTH_INCHES;
    float heightPixel = dpi * HEIGHT_INCHES;
    // A screen without a width yet gives a ratio of 0 (an empty rectangle) instead of a division by zero.
    float ratio = width > 0 ? 720.0f / static_cast<float>(width) : 0.0f;
    log = "\nwidthInches: " + NumberText::Float(WIDTH_INCHES) + "\nheightInches: " + NumberText::Float(HEIGHT_INCHES) +
          "\ndpi: " + NumberText::Float(dpi) + "\nwidthPixel: " + NumberText::Float(widthPixel) +
          "\nheightPixel: " + NumberText::Float(heightPixel) + "\nScreenWidth: " + NumberText::Int(width) +
          "\nRatio: " + NumberText::Float(ratio);
    // At 320 dpi and a width of 1440, 629.92 x 1007.87 pixels times 0.5 give about 314.96 x
    // 503.94. Without a sprite the text is still written.
    if (auto* image = sprite.Get()) image->GetNode().size = {ratio * widthPixel, ratio * heightPixel};
    if (auto* text = textLog.Get()) text->SetText(log);
}

}  // namespace game
