#pragma once

#include <string>

#include "engine/scene/Color.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Drawable.h"

namespace engine::ui {

enum class ShapeKind { Rectangle, Ellipse };

// A vector shape filling the node's rectangle: a rectangle with rounded corners (`cornerRadius`,
// layout units) or an ellipse. The fill is `color`, or with `gradient` a linear gradient from `color`
// to `gradientColor` along `gradientAngle` (degrees: 0 runs left to right, 90 bottom to top). A
// stroke of `strokeWidth` layout units in `strokeColor` runs inside the edge. Drawn as generated SVG,
// rasterised at the exact pixel size (while it scales, as RasterReuse has it); node tints multiply it.
class Shape : public Drawable {
    MAQ_COMPONENT(Shape)
public:
    ShapeKind shape = ShapeKind::Rectangle;
    scene::Color color;
    float cornerRadius = 0.0f;
    bool gradient = false;
    scene::Color gradientColor{0.0f, 0.0f, 0.0f, 1.0f};
    float gradientAngle = 90.0f;
    float strokeWidth = 0.0f;
    scene::Color strokeColor{0.0f, 0.0f, 0.0f, 1.0f};

    static void Describe(scene::ComponentType<Shape>& type);

    // The SVG document of the shape at a pixel size (stroke and radius already in pixels).
    std::string Document(int width, int height, float strokePixels, float radiusPixels) const;

    void Draw(render::DrawContext& context) override;

private:
    struct Inputs {
        ShapeKind shape;
        scene::Color color, gradientColor, strokeColor;
        float cornerRadius, gradientAngle, strokeWidth, restScale;
        bool gradient;
        int restWidth, restHeight;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    Inputs last{};
    std::string document;  // the picture's name for `last`: its document at the rest size
};

}  // namespace engine::ui

namespace engine::scene {
template <>
struct EnumNames<ui::ShapeKind> {
    static constexpr const char* const NAMES[] = {"rectangle", "ellipse"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 2;
};
}  // namespace engine::scene
