#include "engine/render/SceneRenderer.h"

#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include "engine/scene/Transform2D.h"
#include "engine/ui/Drawable.h"

namespace engine::render {

void SceneRenderer::Render(scene::SceneTree& tree, Renderer& renderer) {
    renderer.BeginFrame();
    renderer.Clear(background);
    scene::Vector2 screen = tree.ScreenSize();
    float width = static_cast<float>(renderer.PixelWidth()), height = static_cast<float>(renderer.PixelHeight());
    float pixelsPerUnit = screen.x > 0.0f ? width / screen.x : width / 720.0f;
    // Layout units (origin at the screen centre, y up) to pixels (origin top-left, y down).
    scene::Transform2D screenMap{pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, width * 0.5f, height * 0.5f};
    // On a screen shorter than the frame, content is clipped to the frame's columns (fillScreen nodes are not).
    frameClip.reset();
    if (tree.ContentScale() < 1.0f) {
        float half = tree.FrameSize().x * tree.ContentScale() * 0.5f * pixelsPerUnit;
        int left = static_cast<int>(std::lround(width * 0.5f - half));
        int right = static_cast<int>(std::lround(width * 0.5f + half));
        frameClip = PixelRect{left, 0, right - left, renderer.PixelHeight()};
    }
    renderer.SetClip(frameClip);
    Visit(tree.SceneRoot(), screenMap, scene::Color{}, {1.0f, 1.0f}, renderer, true);
    Visit(tree.PersistentRoot(), screenMap, scene::Color{}, {1.0f, 1.0f}, renderer, true);
    renderer.SetClip(std::nullopt);
    renderer.EndFrame();
}

void SceneRenderer::Visit(scene::Node& node, const scene::Transform2D& parentToPixels, scene::Color parentTint,
                          scene::Vector2 parentScale, Renderer& renderer, bool isRoot) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    scene::Color tint = parentTint * node.tint;
    if (tint.a <= 0.0f) return;  // nothing below is visible
    // The roots sit at the screen centre whatever their own placement (as WorldTransform has it).
    scene::Transform2D toPixels = isRoot ? parentToPixels * scene::RootTransform(node)
                                         : parentToPixels * scene::LocalTransform(node);
    scene::Vector2 scale = isRoot ? parentScale
                                  : scene::Vector2{parentScale.x * node.scale.x, parentScale.y * node.scale.y};
    if (!isRoot) {
        for (auto& component : node.Components()) {
            auto* drawable = dynamic_cast<ui::Drawable*>(component.get());
            if (!drawable || !drawable->IsLive()) continue;
            DrawContext context(renderer, node, toPixels, tint, scale);
            const std::optional<PixelRect> kept = renderer.Clip();
            if (node.fillScreen && frameClip) renderer.SetClip(std::nullopt);
            drawable->Draw(context);
            if (node.fillScreen && frameClip) renderer.SetClip(kept);
            break;
        }
    }
    if (node.clipChildren && !isRoot) {
        // The node's rectangle in pixels (unturned), within the clip already set.
        const std::optional<PixelRect> kept = renderer.Clip();
        scene::Vector2 a = toPixels.Apply({-node.size.x * 0.5f, -node.size.y * 0.5f});
        scene::Vector2 b = toPixels.Apply({node.size.x * 0.5f, node.size.y * 0.5f});
        int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
        int right = static_cast<int>(std::lround(std::max(a.x, b.x)));
        int top = static_cast<int>(std::lround(std::min(a.y, b.y)));
        int bottom = static_cast<int>(std::lround(std::max(a.y, b.y)));
        if (kept) {
            left = std::max(left, kept->x);
            top = std::max(top, kept->y);
            right = std::min(right, kept->x + kept->width);
            bottom = std::min(bottom, kept->y + kept->height);
        }
        if (right <= left || bottom <= top) return;
        renderer.SetClip(PixelRect{left, top, right - left, bottom - top});
        for (auto& child : node.Children()) Visit(*child, toPixels, tint, scale, renderer, false);
        renderer.SetClip(kept);
        return;
    }
    for (auto& child : node.Children()) Visit(*child, toPixels, tint, scale, renderer, false);
}

}  // namespace engine::render
