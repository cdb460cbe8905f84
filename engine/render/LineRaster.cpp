#include "engine/render/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The x extent, relative to a, of the points on the line y = py (relative to a) within `radius` of the
// segment from a to a + (dx, dy): the slice of the capsule, the union of the two end discs and the band
// between them. False when the line misses it.
bool Slice(double py, double dx, double dy, double radius, double& low, double& high) {
    low = std::numeric_limits<double>::infinity();
    high = -low;
    auto disc = [&](double cx, double cy) {
        const double rest = radius * radius - cy * cy;
        if (rest < 0.0) return;
        const double half = std::sqrt(rest);
        low = std::min(low, cx - half);
        high = std::max(high, cx + half);
    };
    disc(0.0, py);
    disc(dx, py - dy);
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared > 1e-12) {
        // 0 <= x dx + py dy <= length², |x dy - py dx| <= radius length: each bound is c x + d >= 0.
        double from = -std::numeric_limits<double>::infinity(), to = -from;
        bool empty = false;
        auto bound = [&](double c, double d) {
            if (c > 0.0)
                from = std::max(from, -d / c);
            else if (c < 0.0)
                to = std::min(to, -d / c);
            else if (d < 0.0)
                empty = true;
        };
        const double reach = radius * std::sqrt(lengthSquared);
        bound(dx, py * dy);
        bound(-dx, lengthSquared - py * dy);
        bound(dy, reach - py * dx);
        bound(-dy, reach + py * dx);
        if (!empty && from <= to) {
            low = std::min(low, from);
            high = std::max(high, to);
        }
    }
    return low <= high;
}

// std::lround of a value in [0, 2^24).
inline std::uint32_t RoundHalfUp(float value) {
    const auto whole = static_cast<std::uint32_t>(value);
    return whole + (value - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
}

}  // namespace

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
    // A long slanted segment's rows are narrowed to its slice (with a column of slack on each side, where
    // the ink computed below decides); the box of any other is close to its shape.
    const bool slanted = dx != 0.0f && dy != 0.0f && x1 - x0 > 8 * static_cast<int>(reach + 2.0f);
    // The ink of the pixel x columns from a (its centre's offset px), in the row py from a.
    auto ink = [&](float px, float py) {
        const float t = std::clamp((px * dx + py * dy) * inverse, 0.0f, 1.0f);
        const float ex = px - t * dx, ey = py - t * dy;
        return reach - std::sqrt(ex * ex + ey * ey);
    };
#if defined(__SSE2__)
    // The same sums four pixels at a time (IEEE single precision either way, so the same values).
    const __m128i offsets = _mm_set_epi32(3, 2, 1, 0);
    const __m128 vdx = _mm_set1_ps(dx), vdy = _mm_set1_ps(dy), vinverse = _mm_set1_ps(inverse),
                 vreach = _mm_set1_ps(reach), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f),
                 scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f), four = _mm_set1_ps(4.0f),
                 vax = _mm_set1_ps(a.x);
#endif
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - a.y;
        int begin = x0, end = x1;
        if (!slanted) {
            // The pixels within reach lie within the reach's width at the row's distance from the segment's
            // rows (a column of slack on each side); a row beyond reach has no ink (less than 1/255 of it).
            const float v = std::max(0.0f, std::max(std::min(0.0f, dy) - py, py - std::max(0.0f, dy)));
            if (v > reach - 1e-3f) continue;
            const float half = std::sqrt(reach * reach - v * v) + 1.0f;
            // Clamped to the box first (never negative, so truncation floors), with one more column of slack.
            const float left = std::max(a.x + std::min(0.0f, dx) - half - 0.5f, static_cast<float>(x0));
            const float right = std::min(a.x + std::max(0.0f, dx) + half - 0.5f, static_cast<float>(x1));
            begin = std::max(x0, static_cast<int>(left) - 1);
            end = std::min(x1, static_cast<int>(right) + 2);
            if (begin >= end) continue;
        } else {
            double low = 0.0, high = 0.0;
            if (!Slice(py, dx, dy, reach, low, high)) continue;
            const double left = static_cast<double>(a.x) + low - 1.5, right = static_cast<double>(a.x) + high + 1.5;
            begin = static_cast<int>(std::clamp(std::floor(left), static_cast<double>(x0), static_cast<double>(x1)));
            end = static_cast<int>(std::clamp(std::ceil(right), static_cast<double>(begin), static_cast<double>(x1)));
        }
        std::uint8_t* row = coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int first = end, last = begin;
        int x = begin;
#if defined(__SSE2__)
        const __m128 vpy = _mm_set1_ps(py), pyDy = _mm_mul_ps(vpy, vdy);
        // The pixels' centres, x + 0.5 exactly (whole numbers and halves this small are exact).
        __m128 centres = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), offsets)), half);
        // Past the end of the box (within the row) there is no ink: the last four may reach beyond it.
        for (; x < end && x + 4 <= w; x += 4, centres = _mm_add_ps(centres, four)) {
            std::uint32_t under = 0;
            std::memcpy(&under, row + x, 4);
            if (under == 0xFFFFFFFFu) continue;  // full ink already (and counted in the row's span)
            const __m128 px = _mm_sub_ps(centres, vax);
            const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vdx), pyDy), vinverse), zero),
                                        one);
            const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, vdx)), ey = _mm_sub_ps(vpy, _mm_mul_ps(t, vdy));
            const __m128 left = _mm_sub_ps(vreach, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey))));
            const int inked = _mm_movemask_ps(_mm_cmpgt_ps(left, zero));
            if (inked == 0) continue;
            // No ink is 0; full ink 255.
            const __m128i values = _mm_cvttps_epi32(
                _mm_and_ps(_mm_add_ps(_mm_mul_ps(_mm_min_ps(left, one), scale), half), _mm_cmpgt_ps(left, zero)));
            std::uint32_t packed = 0;
            {
                const __m128i words = _mm_packs_epi32(values, values);
                packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
            }
            const __m128i merged = _mm_max_epu8(_mm_cvtsi32_si128(static_cast<int>(packed)),
                                                _mm_cvtsi32_si128(static_cast<int>(under)));
            const auto result = static_cast<std::uint32_t>(_mm_cvtsi128_si32(merged));
            std::memcpy(row + x, &result, 4);
            // The span may take in a pixel or two without ink: compositing passes over them.
            first = std::min(first, x);
            last = x + 4;
        }
#endif
        for (; x < end; ++x) {
            const float left = ink(static_cast<float>(x) + 0.5f - a.x, py);
            if (left <= 0.0f) continue;
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): non-negative, and the same rounding as the four-pixel path
            const auto value = static_cast<std::uint8_t>(std::min(left, 1.0f) * 255.0f + 0.5f);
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
    // The colour's share of a pixel per coverage, and what full ink at full alpha makes of any pixel.
    float shares[256];
    for (int ink = 0; ink < 256; ++ink) shares[ink] = alpha * static_cast<float>(ink) / 255.0f;
    const std::uint32_t solid = 0xFF000000u | (RoundHalfUp(r) << 16) | (RoundHalfUp(g) << 8) | RoundHalfUp(b);
    for (int y = touchedTop; y < touchedBottom; ++y) {
        auto index = static_cast<std::size_t>(y);
        int first = rowFirst[index], last = rowLast[index];
        rowFirst[index] = w;
        rowLast[index] = 0;
        std::uint8_t* row = coverage.data() + index * static_cast<std::size_t>(w);
        auto* pixels = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.Pixels()) +
                                                        static_cast<std::ptrdiff_t>(y) * target.Pitch());
        for (int x = first; x < last; ++x) {
            const std::uint8_t ink = row[x];
            if (ink == 0) continue;
            row[x] = 0;
            const float sa = shares[ink];
            if (sa == 1.0f) {
                pixels[x] = solid;
                continue;
            }
            const std::uint32_t d = pixels[x];
            if ((d >> 24) == 255) {
                // Over an opaque pixel the result is opaque and the sum needs no division (it is by 1).
                const float keep = 1.0f - sa;
                auto mix = [&](float source, std::uint32_t shift) {
                    const float under = static_cast<float>((d >> shift) & 0xFFu);
                    return RoundHalfUp(std::clamp(source * sa + under * keep, 0.0f, 255.0f));
                };
                pixels[x] = 0xFF000000u | (mix(r, 16) << 16) | (mix(g, 8) << 8) | mix(b, 0);
                continue;
            }
            const float da = static_cast<float>(d >> 24) / 255.0f;
            const float outA = sa + da * (1.0f - sa);
            if (outA <= 0.0f) continue;
            const float keep = da * (1.0f - sa);
            auto mix = [&](float source, std::uint32_t shift) {
                const float under = static_cast<float>((d >> shift) & 0xFFu);
                return RoundHalfUp(std::clamp((source * sa + under * keep) / outA, 0.0f, 255.0f));
            };
            const auto a8 = RoundHalfUp(outA * 255.0f);
            pixels[x] = (a8 << 24) | (mix(r, 16) << 16) | (mix(g, 8) << 8) | mix(b, 0);
        }
    }
    touchedTop = touchedBottom = 0;
}

}  // namespace engine::render
