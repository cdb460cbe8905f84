#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/Drawable.h"

namespace engine::ui {

// One line of a chart: a value per step, in its colour.
struct ChartSeries {
    scene::Color color;
    std::vector<double> values;
};

// A line chart filling the node's rectangle: value i of every series at x = i (the first at the left
// edge, the last at the right one, inset by half a line), the values from `minValue` (bottom) to `maxValue` (top). With
// `steps` a value holds until the next one, which the line then climbs or drops to. Horizontal
// gridlines at the given values lie under the lines. Lines `lineWidth` layout units wide, anti-aliased,
// rasterised at the exact pixel size they are drawn at (LineRaster), so they stay crisp at every density;
// the picture is made again only when the data, the looks or the size change.
class LineChart : public Drawable {
    MAQ_COMPONENT(LineChart)
public:
    float lineWidth = 5.0f;
    float gridWidth = 2.0f;
    scene::Color gridColor{0.0f, 0.0f, 0.0f, 0.15f};
    bool steps = true;
    // Filled under the lines when not transparent: an opaque chart is copied, not blended, when drawn.
    scene::Color background{0.0f, 0.0f, 0.0f, 0.0f};

    static void Describe(scene::ComponentType<LineChart>& type);

    // Replaces what the chart shows. A range that is empty or not finite shows the values around their middle.
    void SetData(std::vector<ChartSeries> series, double minValue, double maxValue, std::vector<double> gridlines);
    const std::vector<ChartSeries>& Series() const { return series; }
    // The steps of the longest series (the x extent).
    std::size_t Length() const;
    // The local point (node centre origin, y up) of value `value` at step `index` (fractions allowed).
    scene::Vector2 LocalPoint(double index, double value) const;
    double MinValue() const { return minValue; }
    double MaxValue() const { return maxValue; }
    const std::vector<double>& Gridlines() const { return gridlines; }

    void Draw(render::DrawContext& context) override;

private:
    // The margin (layout units) between the node's edges and the plotted area, where the caps of lines fit.
    float Inset() const { return lineWidth * 0.5f + 1.0f; }

    std::vector<ChartSeries> series;
    std::vector<double> gridlines;
    double minValue = 0.0;
    double maxValue = 1.0;
    std::uint64_t version = 0;
};

}  // namespace engine::ui
