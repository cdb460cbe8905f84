/*
 * Draws one sprite, or a solid fill when the name is empty, by settling the drawn size in layout
 * units, turning it into a pixel request for the texture cache, and handing the raster to the
 * context with `color`.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

void Image::Describe(scene::ComponentType<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("rasterScale", &Image::rasterScale);
}

void Image::SetSprite(const std::string& name) {
    // Checked before the assignment, so a failed call leaves the old sprite in place.
    if (!name.empty() && !render::TextureCache::ArtExists(name))
        throw std::runtime_error("Image: art \"" + name + "\" not found (" + render::TextureCache::ArtPath(name) + ")");
    sprite = name;
}

void Image::Draw(render::DrawContext& context) {
    scene::Vector2 size = context.node.size;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    try {
        if (!sprite.empty() && preserveAspect) {
            scene::Vector2 own = context.Textures().ArtSize(sprite);
            // The smaller ratio keeps both sides inside: 50x50 art in a 200x100 node gives min(4,
            // 2) = 2 and is drawn at 100x100.
            float fit = std::min(size.x / own.x, size.y / own.y);
            size = {own.x * fit, own.y * fit};
        }
        if (!context.IsOnScreen({0.0f, 0.0f}, size)) return;
        render::RasterRequest request = context.Request(size);
        if (request.wanted.width <= 0 || request.wanted.height <= 0) return;
        render::Raster raster = sprite.empty() ? context.Textures().Solid(request)
                                               : context.Textures().Art(sprite, request, rasterScale);
        context.DrawRaster(raster, {0.0f, 0.0f}, color);
    } catch (const std::runtime_error& error) {
        // The node's path tells which image failed.
        throw std::runtime_error("Image at " + context.node.Path() + ": " + error.what());
    }
}

}  // namespace engine::ui
