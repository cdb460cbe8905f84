#pragma once

#include <optional>

namespace engine::platform {

// The screen as the game sees it: its size in pixels and its horizontal density in dots per inch.
// The host sets the pixel size (window or emulated phone) and, from `--dpi N`, the density;
// without an override the density comes from the platform the first time it is read.
class ScreenMetrics {
public:
    static ScreenMetrics& Main();

    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    void SetPixelSize(int width, int height);

    // The override when set, else the platform's answer (kept once it has one), else 0 when it has none
    // (headless, or before the video subsystem is up).
    float Dpi();
    void SetDpi(float dpi) { dpiOverride = dpi; }
    void ClearDpi();

    // The horizontal density of the main display: the Android display metrics' xdpi on a phone,
    // SDL_GetDisplayDPI elsewhere. Nothing when the platform cannot tell.
    static std::optional<float> QueryDisplayDpi();

    // Back to the defaults of a fresh start (tests).
    void Reset();

private:
    int pixelWidth = 720;
    int pixelHeight = 1280;
    std::optional<float> dpiOverride;
    std::optional<float> queriedDpi;
};

}  // namespace engine::platform
