/*
 * Turns a size in inches into pixels at the current density, scales it to layout units for the
 * sprite and prints the figures. Start and OnClickChange both settle dpi first, then call Resize,
 * then UpdateLog, since the log shows the pixel sizes that Resize has just computed.
 */
#include "game/cardreader/bench/TestSize.h"

#include "engine/platform/ScreenMetrics.h"
#include "game/cardreader/NumberText.h"

namespace game {

void TestSize::Describe(engine::scene::ComponentType<TestSize>& t) {
    t.Field("sprite", &TestSize::sprite)
        .Field("textLog", &TestSize::textLog)
        .Field("textDpi", &TestSize::textDpi)
        .Field("dpi", &TestSize::dpi)
        .Handler("OnClickChange", &TestSize::OnClickChange);
}

void TestSize::Start() {
    auto& metrics = engine::platform::ScreenMetrics::Main();
    SetDpiText(TEXT_ORIGINAL);
    if (dpi <= 0.0f) dpi = metrics.Dpi();
    widthInches = WIDTH_INCHES;
    heightInches = HEIGHT_INCHES;
    int width = metrics.PixelWidth();
    // Layout units per device pixel for a layout 720 wide: 1080 pixels give 0.667. A width of 0
    // gives a ratio of 0, which shrinks the sprite to nothing instead of dividing by zero.
    ratio = width > 0 ? 720.0f / static_cast<float>(width) : 0.0f;
    Resize();
    UpdateLog();
}

void TestSize::OnClickChange() {
    bool wasOriginal = isOriginal;
    isOriginal = !isOriginal;
    if (wasOriginal) {
        SetDpiText(TEXT_FIXED);
        dpi = FIXED_DPI;
    } else {
        SetDpiText(TEXT_ORIGINAL);
        dpi = engine::platform::ScreenMetrics::Main().Dpi();
    }
    Resize();
    UpdateLog();
}

void TestSize::UpdateLog() {
    auto& metrics = engine::platform::ScreenMetrics::Main();
    log = "Width: " + NumberText::Int(metrics.PixelWidth()) + "\nHeight: " + NumberText::Int(metrics.PixelHeight()) +
          "\nDPI: " + NumberText::Float(dpi) + "\n" + "\nwidthInches: " + NumberText::Float(widthInches) +
          "\nheightInches: " + NumberText::Float(heightInches) + "\nwidthPixel: " + NumberText::Float(widthPixel) +
          "\nheightPixel: " + NumberText::Float(heightPixel) + "\nRatio: " + NumberText::Float(ratio);
    if (auto* text = textLog.Get()) text->SetText(log);
}

// At 189 dpi the width is 1.968504 * 189 = 372.05 pixels; with a ratio of 0.667 the sprite becomes
// about 248 units wide. Needs ratio from Start.
void TestSize::Resize() {
    widthPixel = widthInches * dpi;
    heightPixel = heightInches * dpi;
    if (auto* image = sprite.Get()) image->GetNode().size = {ratio * widthPixel, ratio * heightPixel};
}

void TestSize::SetDpiText(const std::string& text) {
    if (auto* label = textDpi.Get()) label->SetText(text);
}

}  // namespace game
