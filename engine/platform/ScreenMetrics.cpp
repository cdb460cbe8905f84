/*
 * Keeps the pixel size and density in one shared object, where an override wins over the cached
 * platform answer and that over a new query.
 */
#include "engine/platform/ScreenMetrics.h"

#include <SDL.h>

#if defined(__ANDROID__)
#include "engine/platform/android/DisplayDensityAndroid.h"
#endif

namespace engine::platform {

ScreenMetrics& ScreenMetrics::Main() {
    static ScreenMetrics metrics;
    return metrics;
}

void ScreenMetrics::SetPixelSize(int width, int height) {
    // Each side is checked alone: (0, 800) keeps the old width and changes the height.
    if (width > 0) pixelWidth = width;
    if (height > 0) pixelHeight = height;
}

float ScreenMetrics::Dpi() {
    if (dpiOverride) return *dpiOverride;
    if (!queriedDpi) queriedDpi = QueryDisplayDpi();  // kept once known; asked again until then
    return queriedDpi.value_or(0.0f);
}

void ScreenMetrics::ClearDpi() {
    dpiOverride.reset();
    queriedDpi.reset();
}

std::optional<float> ScreenMetrics::QueryDisplayDpi() {
#if defined(__ANDROID__)
    return android::QueryDisplayXdpi();
#else
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    float horizontal = 0.0f;
    // The negated comparison refuses NaN as well as zero and negative densities.
    if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) != 0 || !(horizontal > 0.0f)) return std::nullopt;
    return horizontal;
#endif
}

void ScreenMetrics::Reset() { *this = ScreenMetrics(); }

}  // namespace engine::platform
