/*
 * Turns a node's local geometry into pixel sizes, visibility and texture copies. ScaleChain::Then
 * gathers scales from the roots down; the context uses the result to tell the size drawn now from
 * the size at rest, and Request bundles both for raster reuse. Drawing goes through DrawRaster,
 * which places, turns and tints the copy and gives it to the sink if there is one, otherwise to
 * the renderer.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {

ScaleChain ScaleChain::Then(const scene::Node& child) const {
    const scene::Vector3 rests = child.scaleHeading ? *child.scaleHeading : child.scale;
    ScaleChain next{{scale.x * child.scale.x, scale.y * child.scale.y}, rest, heading || child.scaleHeading};
    if (next.heading) {
        // Above the first heading node the rest was every scale at 1: from it on, the scales as they stand.
        const scene::Vector2 above = heading ? rest : scale;
        // Under a parent at 0.5 with no tween, a child at 0.2 heading for 1 gets scale 0.1 and
        // rest 0.5. Its own child at a steady 2 then gets scale 0.2 and rest 1.
        next.rest = {above.x * rests.x, above.y * rests.y};
    }
    return next;
}

PixelSize DrawContext::PixelSizeOf(scene::Vector2 size) const {
    auto round = [](float v) { return static_cast<int>(std::lround(std::max(v, 0.0f))); };
    return {round(std::fabs(size.x) * ScaleX()), round(std::fabs(size.y) * ScaleY())};
}

PixelSize DrawContext::RestPixelSizeOf(scene::Vector2 size) const {
    // The map to pixels already holds the current scale, so dividing by it leaves the resting one:
    // at scale 0.5 and rest 1, a length of 100 is measured as 200. A scale near zero cannot be
    // divided by, and the length stays as it is.
    auto rested = [](float v, float s, float r) { return std::fabs(s) > 1e-4f ? v / std::fabs(s) * std::fabs(r) : v; };
    return PixelSizeOf({rested(size.x, scale.x, restScale.x), rested(size.y, scale.y, restScale.y)});
}

float DrawContext::RestRatioY() const {
    return std::fabs(scale.y) > 1e-4f ? std::fabs(restScale.y) / std::fabs(scale.y) : 1.0f;
}

RasterRequest DrawContext::Request(scene::Vector2 size) const {
    PixelSize wanted = PixelSizeOf(size), rest = RestPixelSizeOf(size);
    return {&node, {wanted.width, wanted.height}, {rest.width, rest.height}, heading};
}

bool DrawContext::IsOnScreen(scene::Vector2 centre, scene::Vector2 size) const {
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    const scene::Vector2 corners[] = {{centre.x - hw, centre.y - hh},
                                      {centre.x + hw, centre.y - hh},
                                      {centre.x - hw, centre.y + hh},
                                      {centre.x + hw, centre.y + hh}};
    // The test uses the upright box around the four mapped corners, so a turned rectangle just
    // outside a corner of the frame can still count as on screen. Touching an edge exactly does
    // not count.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto corner : corners) {
        auto p = toPixels.Apply(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return maxX > 0.0f && maxY > 0.0f && minX < static_cast<float>(renderer.PixelWidth()) &&
           minY < static_cast<float>(renderer.PixelHeight());
}

void DrawContext::DrawTexture(const Texture& texture, scene::Vector2 centre, scene::Color color) const {
    DrawRaster({&texture, texture.Width(), texture.Height()}, centre, color);
}

void DrawContext::DrawRaster(const Raster& raster, scene::Vector2 centre, scene::Color color) const {
    if (!raster.texture) return;
    TextureDraw draw;
    draw.color = color * tint;
    if (draw.color.a <= 0.0f) return;
    scene::Vector2 at = toPixels.Apply(centre);
    // The copy starts on a whole pixel: a centre at 100 with a width of 31 gives 84.5, rounded to
    // 85.
    draw.x = static_cast<int>(std::lround(at.x - static_cast<float>(raster.width) * 0.5f));
    draw.y = static_cast<int>(std::lround(at.y - static_cast<float>(raster.height) * 0.5f));
    if (raster.Stretched()) {
        draw.width = raster.width;
        draw.height = raster.height;
    }
    // Local y grows upward and texture rows downward: the texture's own map to pixels is
    // toPixels with y mirrored, which is a turn when toPixels mirrors and a mirrored turn otherwise.
    const scene::Transform2D& t = toPixels;
    // An upright node has a > 0 and d < 0, so the determinant is negative: no flip, angle 0.
    // Mirrored in x, both are negative and the determinant positive: flipX is set, and negating a
    // and b brings the angle back to 0.
    bool mirrored = t.a * t.d - t.b * t.c > 0.0f;
    float degrees = mirrored ? std::atan2(-t.b, -t.a) : std::atan2(t.b, t.a);
    degrees *= 180.0f / std::numbers::pi_v<float>;
    // Rounding noise in the map would otherwise give an upright copy a tiny turn.
    if (std::fabs(degrees) < 0.01f) degrees = 0.0f;
    draw.angle = degrees;
    draw.flipX = mirrored;
    if (sink)
        sink->Take(*raster.texture, draw);
    else
        renderer.Draw(*raster.texture, draw);
}

}  // namespace engine::render
