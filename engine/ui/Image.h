#pragma once

#include <string>

#include "engine/scene/Color.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Drawable.h"

namespace engine::ui {

// SVG art stretched over the node's rectangle (or fitted inside it with `preserveAspect`),
// rasterised at the exact pixel size it is drawn at (while that size changes, as RasterReuse has it). `sprite` names the art: "icon_bank" is
// layouts/art/icon_bank.svg. Without a sprite it fills the rectangle with `color`.
// `color` multiplies the art's colours and alpha, after the node tints.
class Image : public Drawable {
    MAQ_COMPONENT(Image)
public:
    std::string sprite;
    scene::Color color;
    bool preserveAspect = false;
    // Below 1, large soft art (full-screen backgrounds) is rasterised at that fraction of its drawn
    // size and stretched smoothly: much cheaper, and it shows nothing worse on such pictures.
    float rasterScale = 1.0f;

    static void Describe(scene::ComponentType<Image>& type);

    // Shows another art ("" for a plain rectangle). Throws std::runtime_error when no such art exists.
    void SetSprite(const std::string& name);

    void Draw(render::DrawContext& context) override;
};

}  // namespace engine::ui
