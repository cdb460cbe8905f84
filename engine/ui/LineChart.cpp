/*
 * Turns value series into polylines and strokes them, over gridlines and an optional fill, into a
 * bitmap obtained through the texture cache. SetData stores the series with a usable value range
 * and raises `version`; Draw puts that number and the looks into the picture's name and passes the
 * cache a painter for the bitmap. The painter maps steps and values to pixels by the same rule
 * LocalPoint applies in layout units, so a marker placed with LocalPoint sits on its line as long
 * as both keep the same inset and scaling.
 */
#include "engine/ui/LineChart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/DrawContext.h"
#include "engine/render/LineRaster.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

void LineChart::Describe(scene::ComponentType<LineChart>& type) {
    type.Field("lineWidth", &LineChart::lineWidth)
        .Field("gridWidth", &LineChart::gridWidth)
        .Field("gridColor", &LineChart::gridColor)
        .Field("steps", &LineChart::steps)
        .Field("background", &LineChart::background)
        .Field("raycastTarget", &LineChart::raycastTarget);
}

// The new version goes into the picture's name, so even equal data passed again gets a new name.
void LineChart::SetData(std::vector<ChartSeries> newSeries, double low, double high, std::vector<double> lines) {
    series = std::move(newSeries);
    gridlines = std::move(lines);
    // One bad bound discards both: the range collapses to 0 and 0, which the next test widens to
    // -1 to 1.
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0.0;
    // Catches reversed bounds as well as equal ones, which would make the span that values are
    // divided by zero or negative: 5 and 5 become 4 to 6, and so do 10 and 0.
    if (!(high > low)) {
        const double middle = (low + high) * 0.5;
        low = middle - 1.0;
        high = middle + 1.0;
    }
    minValue = low;
    maxValue = high;
    ++version;
}

// The longest series sets the x scale for all of them, so a shorter one stops before the right
// edge. Gives 0 without series.
std::size_t LineChart::Length() const {
    std::size_t length = 0;
    for (const ChartSeries& line : series) length = std::max(length, line.values.size());
    return length;
}

// With `lineWidth` 5 the inset is 3.5, so in a node 200 wide, step 2 of 5 values lies at -100 +
// 3.5 + 0.5 * 193 = 0. Values outside the range are not clamped and land outside the plot; with
// fewer than two steps every index lies at the left inset.
scene::Vector2 LineChart::LocalPoint(double index, double value) const {
    const scene::Vector2 size = GetNode().size;
    const std::size_t length = Length();
    const double across = length > 1 ? index / static_cast<double>(length - 1) : 0.0;
    const double up = (value - minValue) / (maxValue - minValue);
    const double inset = Inset();
    return {static_cast<float>(-static_cast<double>(size.x) * 0.5 + inset + across * (size.x - 2.0 * inset)),
            static_cast<float>(-static_cast<double>(size.y) * 0.5 + inset + up * (size.y - 2.0 * inset))};
}

void LineChart::Draw(render::DrawContext& context) {
    const scene::Vector2 size = context.node.size;
    if (size.x <= 0.0f || size.y <= 0.0f || !context.IsOnScreen({0.0f, 0.0f}, size)) return;
    render::RasterRequest request = context.Request(size);
    if (request.wanted.width <= 0 || request.wanted.height <= 0) return;
    // Line widths in pixels of the rest size, which the picture is made at; other sizes in proportion.
    const float restScale = static_cast<float>(request.rest.width) / size.x;
    // Names what the painter reads besides the target's size, which travels in `request`. A new
    // look that changes the painting has to be added here too, or the name would stay the same
    // after it changes.
    const std::string picture = "linechart:" + std::to_string(Id()) + ":" + std::to_string(version) + ":" +
                                std::to_string(lineWidth * restScale) + ":" + std::to_string(gridWidth * restScale) +
                                ":" + std::to_string(steps) + ":" + std::to_string(gridColor.r) + "," +
                                std::to_string(gridColor.g) + "," + std::to_string(gridColor.b) + "," +
                                std::to_string(gridColor.a) + ":" + std::to_string(background.r) + "," +
                                std::to_string(background.g) + "," + std::to_string(background.b) + "," +
                                std::to_string(background.a);
    const std::size_t length = Length();
    // Captures Draw's locals by reference, so it may only be called until Draw returns.
    auto paint = [&](const render::Bitmap& target) {
        const float w = static_cast<float>(target.Width()), h = static_cast<float>(target.Height());
        const float perUnit = w / size.x;
        const double inset = static_cast<double>(Inset() * perUnit);
        const double plotWidth = w - 2.0 * inset, plotHeight = h - 2.0 * inset;
        const double span = maxValue - minValue;
        auto pixelX = [&](double index) {
            return static_cast<float>(inset + (length > 1 ? index / static_cast<double>(length - 1) * plotWidth : 0.0));
        };
        // Bitmap rows count downwards, so the value is flipped: `maxValue` lands at the top inset
        // and `minValue` at the bottom one.
        auto pixelY = [&](double value) {
            return static_cast<float>(inset + (1.0 - (value - minValue) / span) * plotHeight);
        };
        if (background.a > 0.0f) {
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped to [0, 1], so adding 0.5 and truncating rounds
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            // Alpha takes the highest byte, then red, green and blue: opaque red is 0xFFFF0000.
            const std::uint32_t fill = (byte(background.a) << 24) | (byte(background.r) << 16) |
                                       (byte(background.g) << 8) | byte(background.b);
            for (int y = 0; y < target.Height(); ++y) {
                // The pitch counts bytes, so the row is found through a byte pointer before it is
                // treated as 32-bit pixels.
                auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.Pixels()) +
                                                             static_cast<std::ptrdiff_t>(y) * target.Pitch());
                std::fill(row, row + target.Width(), fill);
            }
        }
        render::LineRaster raster(target);
        for (double value : gridlines) {
            const float y = pixelY(value);
            const scene::Vector2 line[] = {{0.0f, y}, {w, y}};
            // Gridlines span the full bitmap width. One that falls in the margin outside the plot
            // is still drawn; only those beyond the bitmap are left out.
            if (y < 0.0f || y > h) continue;
            raster.Stroke(line, gridWidth * perUnit, gridColor);
        }
        std::vector<scene::Vector2> points;
        for (const ChartSeries& line : series) {
            points.clear();
            points.reserve(line.values.size() * (steps ? 2 : 1));
            // A point in line with the two before it (a level or a climb that goes on) replaces the last
            // one: long matches have many steps where a player's balance does not change.
            auto add = [&](scene::Vector2 p) {
                // In step mode an unchanged value yields its corner and its own point at the same
                // place; the second is dropped here.
                if (!points.empty() && points.back().x == p.x && points.back().y == p.y) return;
                const std::size_t n = points.size();
                const bool level = n >= 2 && points[n - 2].y == points[n - 1].y && points[n - 1].y == p.y;
                // The product is positive only when both moves go the same way. Heights 40, 30, 20
                // at one x merge into 40, 20, while 40, 30, 35 keep the 30, since dropping it
                // would cut off the peak.
                const bool climb = n >= 2 && points[n - 2].x == points[n - 1].x && points[n - 1].x == p.x &&
                                   (points[n - 1].y - points[n - 2].y) * (p.y - points[n - 1].y) > 0.0f;
                if (level || climb) {
                    points.back() = p;
                    return;
                }
                points.push_back(p);
            };
            for (std::size_t i = 0; i < line.values.size(); ++i) {
                const float x = pixelX(static_cast<double>(i)), y = pixelY(line.values[i]);
                // First runs level to the new x at the old height, then the next point makes the
                // vertical move: values 1 and 4 give (x0, 1), (x1, 1), (x1, 4).
                if (steps && !points.empty()) add({x, points.back().y});
                add({x, y});
            }
            raster.Stroke(points, lineWidth * perUnit, line.color);
        }
    };
    context.DrawRaster(context.Textures().Painted(picture, request, paint), {0.0f, 0.0f}, scene::Color{});
}

}  // namespace engine::ui
