#include "engine/render/LineRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

LineRaster::LineRaster(const Bitmap& target)
    : target(target),
      coverage(static_cast<std::size_t>(std::max(target.Width(), 0)) *
               static_cast<std::size_t>(std::max(target.Height(), 0))),
      rowFirst(static_cast<std::size_t>(std::max(target.Height(), 0)), std::max(target.Width(), 0)),
      rowLast(static_cast<std::size_t>(std::max(target.Height(), 0)), 0) {}

void LineRaster::Stroke(std::span<const scene::Vector2> points, float width, scene::Color color) {
    if (target.Empty() || points.empty() || !(width > 0.0f) || color.a <= 0.0f) return;
    touchedTop = target.Height();
    touchedBottom = 0;
    // Full ink within half the width of the centre line, fading to none half a pixel further.
    const float reach = width * 0.5f + 0.5f;
    if (points.size() == 1) Segment(points[0], points[0], reach);
    for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i], reach);
    Composite(color);
}

void LineRaster::Segment(scene::Vector2 a, scene::Vector2 b, float reach) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const int w = target.Width(), h = target.Height();
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    if (x0 >= x1 || y0 >= y1) return;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    const float inverse = lengthSquared > 1e-12f ? 1.0f / lengthSquared : 0.0f;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - a.y;
        std::uint8_t* row = coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int first = x1, last = x0;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - a.x;
            const float t = std::clamp((px * dx + py * dy) * inverse, 0.0f, 1.0f);
            const float ex = px - t * dx, ey = py - t * dy;
            const float ink = reach - std::sqrt(ex * ex + ey * ey);
            if (ink <= 0.0f) continue;
            const auto value = static_cast<std::uint8_t>(std::min(ink, 1.0f) * 255.0f + 0.5f);
            if (value > row[x]) row[x] = value;
            first = std::min(first, x);
            last = x + 1;
        }
        if (first >= last) continue;
        auto r = static_cast<std::size_t>(y);
        rowFirst[r] = std::min(rowFirst[r], first);
        rowLast[r] = std::max(rowLast[r], last);
        touchedTop = std::min(touchedTop, y);
        touchedBottom = std::max(touchedBottom, y + 1);
    }
}

// Blends the stroke's coverage over the bitmap in one colour and clears it for the next stroke.
void LineRaster::Composite(scene::Color color) {
    const int w = target.Width();
    const float r = std::clamp(color.r, 0.0f, 1.0f) * 255.0f, g = std::clamp(color.g, 0.0f, 1.0f) * 255.0f,
                b = std::clamp(color.b, 0.0f, 1.0f) * 255.0f, alpha = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = touchedTop; y < touchedBottom; ++y) {
        auto index = static_cast<std::size_t>(y);
        int first = rowFirst[index], last = rowLast[index];
        rowFirst[index] = w;
        rowLast[index] = 0;
        std::uint8_t* row = coverage.data() + index * static_cast<std::size_t>(w);
        auto* pixels = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.Pixels()) +
                                                        static_cast<std::ptrdiff_t>(y) * target.Pitch());
        for (int x = first; x < last; ++x) {
            if (row[x] == 0) continue;
            const float sa = alpha * static_cast<float>(row[x]) / 255.0f;
            row[x] = 0;
            const std::uint32_t d = pixels[x];
            const float da = static_cast<float>(d >> 24) / 255.0f;
            const float outA = sa + da * (1.0f - sa);
            if (outA <= 0.0f) continue;
            const float keep = da * (1.0f - sa);
            auto mix = [&](float source, std::uint32_t shift) {
                const float under = static_cast<float>((d >> shift) & 0xFFu);
                return static_cast<std::uint32_t>(
                    std::lround(std::clamp((source * sa + under * keep) / outA, 0.0f, 255.0f)));
            };
            const auto a8 = static_cast<std::uint32_t>(std::lround(outA * 255.0f));
            pixels[x] = (a8 << 24) | (mix(r, 16) << 16) | (mix(g, 8) << 8) | mix(b, 0);
        }
    }
    touchedTop = touchedBottom = 0;
}

}  // namespace engine::render
