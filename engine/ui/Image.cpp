#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"

namespace engine::ui {

void Image::Describe(scene::ComponentType<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("rasterScale", &Image::rasterScale)
        .Field("stretchWhenScaled", &Image::stretchWhenScaled);
}

void Image::SetSprite(const std::string& name) {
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
            float fit = std::min(size.x / own.x, size.y / own.y);
            size = {own.x * fit, own.y * fit};
        }
        if (!context.IsOnScreen({0.0f, 0.0f}, size)) return;
        render::PixelSize pixels = context.PixelSizeOf(size);
        if (pixels.width <= 0 || pixels.height <= 0) return;
        if (stretchWhenScaled && !sprite.empty()) {
            const scene::SceneTree* tree = context.node.Tree();
            const float layoutWidth = tree && tree->ScreenSize().x > 0.0f ? tree->ScreenSize().x : 720.0f;
            const float perUnit = static_cast<float>(context.renderer.PixelWidth()) / layoutWidth;
            const render::PixelSize rest{static_cast<int>(std::lround(size.x * perUnit)),
                                         static_cast<int>(std::lround(size.y * perUnit))};
            if (rest.width > 0 && rest.height > 0 && (rest.width != pixels.width || rest.height != pixels.height)) {
                const render::Texture& texture = context.Textures().Art(sprite, rest.width, rest.height, rasterScale);
                context.DrawTexture(texture, {0.0f, 0.0f}, color, pixels);
                return;
            }
        }
        const render::Texture& texture = sprite.empty() ? context.Textures().Solid(pixels.width, pixels.height)
                                                        : context.Textures().Art(sprite, pixels.width, pixels.height, rasterScale);
        context.DrawTexture(texture, {0.0f, 0.0f}, color);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("Image at " + context.node.Path() + ": " + error.what());
    }
}

}  // namespace engine::ui
