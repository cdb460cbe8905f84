#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/scene/Color.h"
#include "engine/scene/Vector2.h"

namespace engine::render {

// Strokes anti-aliased polylines into a bitmap (straight-alpha ARGB, blended over what it holds).
// Points are in pixels, origin at the top-left corner, y down; pixel (x, y) covers [x, x + 1).
// A stroke is the union of round-capped segments `width` pixels wide, its edge ramped over one pixel,
// so that joints and overlaps of one polyline are painted once, never darker.
class LineRaster {
public:
    // The bitmap must outlive the raster.
    explicit LineRaster(const Bitmap& target);

    void Stroke(std::span<const scene::Vector2> points, float width, scene::Color color);

private:
    void Segment(scene::Vector2 a, scene::Vector2 b, float reach);
    void Composite(scene::Color color);

    const Bitmap& target;
    std::vector<std::uint8_t> coverage;  // of the stroke being drawn, 0..255
    std::vector<int> rowFirst;           // its touched columns per row, [first, last); none is [width, 0)
    std::vector<int> rowLast;
    int touchedTop = 0;
    int touchedBottom = 0;
};

}  // namespace engine::render
