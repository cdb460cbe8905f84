#include "engine/render/SceneRenderer.h"

#include "engine/render/DrawContext.h"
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
    Visit(tree.SceneRoot(), screenMap, scene::Color{}, {1.0f, 1.0f}, renderer, true);
    Visit(tree.PersistentRoot(), screenMap, scene::Color{}, {1.0f, 1.0f}, renderer, true);
    renderer.EndFrame();
}

void SceneRenderer::Visit(scene::Node& node, const scene::Transform2D& parentToPixels, scene::Color parentTint,
                          scene::Vector2 parentScale, Renderer& renderer, bool isRoot) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    scene::Color tint = parentTint * node.tint;
    if (tint.a <= 0.0f) return;  // nothing below is visible
    // The roots sit at the screen centre whatever their own placement (as WorldTransform has it).
    scene::Transform2D toPixels = isRoot ? parentToPixels : parentToPixels * scene::LocalTransform(node);
    scene::Vector2 scale = isRoot ? parentScale : scene::Vector2{parentScale.x * node.scale.x, parentScale.y * node.scale.y};
    if (!isRoot) {
        for (auto& component : node.Components()) {
            auto* drawable = dynamic_cast<ui::Drawable*>(component.get());
            if (!drawable || !drawable->IsLive()) continue;
            DrawContext context(renderer, node, toPixels, tint, scale);
            drawable->Draw(context);
            break;
        }
    }
    for (auto& child : node.Children()) Visit(*child, toPixels, tint, scale, renderer, false);
}

}  // namespace engine::render
