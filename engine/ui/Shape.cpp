/*
 * Describes a rectangle or ellipse as SVG text and draws the raster the texture cache supplies for
 * it. Draw rebuilds the rest-size document only when an input differs from the remembered ones,
 * and uses that text as the picture's name. The cache also receives a callback that writes the
 * document for a given pixel size, with stroke and radius scaled to match. Colours, gradient and
 * stroke are all in the document, so anything new that affects it must also join the compared
 * inputs.
 */
#include "engine/ui/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

namespace {

// Clamps before scaling, so the result stays within 0 to 255 and fits two hex digits: 0.78 gives
// 199.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::string Hex(scene::Color c) {
    // Exactly "#", six digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b));
    return text;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

std::string Opacity(float a) { return Number(std::clamp(a, 0.0f, 1.0f)); }

}  // namespace

void Shape::Describe(scene::ComponentType<Shape>& type) {
    type.Field("shape", &Shape::shape)
        .Field("color", &Shape::color)
        .Field("cornerRadius", &Shape::cornerRadius)
        .Field("gradient", &Shape::gradient)
        .Field("gradientColor", &Shape::gradientColor)
        .Field("gradientAngle", &Shape::gradientAngle)
        .Field("strokeWidth", &Shape::strokeWidth)
        .Field("strokeColor", &Shape::strokeColor)
        .Field("raycastTarget", &Shape::raycastTarget);
}

// Width and height must not be negative: the clamps below need an upper bound of at least 0.
std::string Shape::Document(int width, int height, float strokePixels, float radiusPixels) const {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // A stroke of half the shorter side already covers the shape: at 40 by 20 pixels it stops at
    // 10.
    float stroke = std::clamp(strokePixels, 0.0f, std::min(w, h) * 0.5f);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "\">";
    std::string fill = "fill=\"" + Hex(color) + "\" fill-opacity=\"" + Opacity(color.a) + "\"";
    if (gradient) {
        // Along the angle (y up on screen), spanning the rectangle's extent in that direction.
        float radians = gradientAngle * std::numbers::pi_v<float> / 180.0f;
        // SVG's y runs down, hence the minus: 90 degrees points to (0, -1), towards the top.
        float dx = std::cos(radians), dy = -std::sin(radians);
        // Half the rectangle's projection on the gradient direction, so the end colours are
        // reached at its outermost edge or corner. For 100 by 50 at 90 degrees it is 25, and the
        // gradient runs from y 50 to y 0.
        float half = (std::fabs(w * dx) + std::fabs(h * dy)) * 0.5f;
        float cx = w * 0.5f, cy = h * 0.5f;
        svg += "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Number(cx - dx * half) +
               "\" y1=\"" + Number(cy - dy * half) + "\" x2=\"" + Number(cx + dx * half) + "\" y2=\"" +
               Number(cy + dy * half) + "\"><stop offset=\"0\" stop-color=\"" + Hex(color) + "\" stop-opacity=\"" +
               Opacity(color.a) + "\"/><stop offset=\"1\" stop-color=\"" + Hex(gradientColor) + "\" stop-opacity=\"" +
               Opacity(gradientColor.a) + "\"/></linearGradient></defs>";
        // The stops carry their own opacity, so this fill has none.
        fill = "fill=\"url(#g)\"";
    }
    std::string outline;
    if (stroke > 0.0f)
        outline = " stroke=\"" + Hex(strokeColor) + "\" stroke-opacity=\"" + Opacity(strokeColor.a) +
                  "\" stroke-width=\"" + Number(stroke) + "\"";
    // SVG centres a stroke on its path. Pulling the path in by half the width keeps the stroke
    // inside: with 4 pixels on a width of 100 the path runs from 2 to 98 and the stroke's outer
    // edges lie at 0 and 100.
    float inset = stroke * 0.5f;
    if (shape == ShapeKind::Ellipse) {
        svg += "<ellipse cx=\"" + Number(w * 0.5f) + "\" cy=\"" + Number(h * 0.5f) + "\" rx=\"" +
               Number(w * 0.5f - inset) + "\" ry=\"" + Number(h * 0.5f - inset) + "\" " + fill + outline + "/>";
    } else {
        float radius = std::clamp(radiusPixels, 0.0f, std::min(w, h) * 0.5f);
        // The path's radius shrinks with the inset so that the stroke's outer corner keeps the
        // asked one: radius 10 with stroke 4 gives 8. A stroke at least twice the radius leaves a
        // square path.
        float inner = std::max(0.0f, radius - inset);
        svg += "<rect x=\"" + Number(inset) + "\" y=\"" + Number(inset) + "\" width=\"" + Number(w - stroke) +
               "\" height=\"" + Number(h - stroke) + "\"";
        if (inner > 0.0f) svg += " rx=\"" + Number(inner) + "\" ry=\"" + Number(inner) + "\"";
        svg += " " + fill + outline + "/>";
    }
    return svg + "</svg>";
}

void Shape::Draw(render::DrawContext& context) {
    scene::Vector2 size = context.node.size;
    if (size.x <= 0.0f || size.y <= 0.0f || !context.IsOnScreen({0.0f, 0.0f}, size)) return;
    render::RasterRequest request = context.Request(size);
    const render::RasterSize pixels = request.wanted;
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // Stroke and radius are single numbers, so under uneven scaling they take the mean of both
    // axes.
    float scale = (context.ScaleX() + context.ScaleY()) * 0.5f;
    // The picture is the shape at its rest size: the same all through a scale animation.
    // Pixels per unit at rest, from the rest size: whole pixels, so the same every frame of an animation.
    float restScale = size.x >= size.y ? static_cast<float>(request.rest.width) / size.x
                                       : static_cast<float>(request.rest.height) / size.y;
    // The values follow the declaration order of Inputs; neighbouring floats swapped by mistake
    // would still compile.
    Inputs now{shape,       color,     gradientColor, strokeColor,        cornerRadius,       gradientAngle,
               strokeWidth, restScale, gradient,      request.rest.width, request.rest.height};
    // The empty test forces the first build, whatever `last` starts with.
    if (document.empty() || !(now == last)) {
        // The prefix marks this text as a name; the documents to rasterise come from `write`.
        document = "<shape>" +
                   Document(request.rest.width, request.rest.height, strokeWidth * restScale, cornerRadius * restScale);
        last = now;
    }
    // Pixels per unit for a raster of another size: the rest scale at the rest size, else in proportion.
    auto write = [&](int width, int height) {
        float s = scale;
        // The rest size takes the rest scale only when it differs from the wanted size; when both
        // are equal the current scale stands. Any other size scales by the mean of its two ratios:
        // 50 by 25 for a wanted 100 by 50 halves stroke and radius.
        if (width == request.rest.width && height == request.rest.height && !(request.rest == pixels))
            s = restScale;
        else if (width != pixels.width || height != pixels.height)
            s *= (static_cast<float>(width) / static_cast<float>(pixels.width) +
                  static_cast<float>(height) / static_cast<float>(pixels.height)) *
                 0.5f;
        return Document(width, height, strokeWidth * s, cornerRadius * s);
    };
    context.DrawRaster(context.Textures().Svg(document, request, write), {0.0f, 0.0f}, scene::Color{});
}

}  // namespace engine::ui
