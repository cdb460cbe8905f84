#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Drawable.h"

namespace engine::render {

void SceneRenderer::Render(scene::SceneTree& tree, Renderer& renderer) { Draw(tree, renderer, false); }

bool SceneRenderer::RenderChanges(scene::SceneTree& tree, Renderer& renderer) { return Draw(tree, renderer, true); }

bool SceneRenderer::Draw(scene::SceneTree& tree, Renderer& renderer, bool onlyChanges) {
    renderer.BeginFrame();
    Collect(tree, renderer);
    FrameKey key{renderer.PixelWidth(), renderer.PixelHeight(), background};
    bool changed = invalid || key != drawnKey || copies != drawn;
    if (changed || !onlyChanges) {
        // Before EndFrame: what the copies point at may be evicted there.
        Replay(renderer);
        drawn.swap(copies);
        drawnKey = key;
        invalid = false;
    }
    renderer.EndFrame();
    return changed || !onlyChanges;
}

void SceneRenderer::Collect(scene::SceneTree& tree, Renderer& renderer) {
    copies.clear();
    layers.clear();
    layers.push_back({"(screen)"});
    layer = 0;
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
    collecting = &renderer;
    renderer.SetClip(frameClip);
    Visit(tree.SceneRoot(), screenMap, scene::Color{}, {1.0f, 1.0f}, renderer, 0);
    Visit(tree.PersistentRoot(), screenMap, scene::Color{}, {1.0f, 1.0f}, renderer, 0);
    renderer.SetClip(std::nullopt);
    collecting = nullptr;
}

void SceneRenderer::Visit(scene::Node& node, const scene::Transform2D& parentToPixels, scene::Color parentTint,
                          scene::Vector2 parentScale, Renderer& renderer, int depth) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    scene::Color tint = parentTint * node.tint;
    if (tint.a <= 0.0f) return;  // nothing below is visible
    bool isRoot = depth == 0;
    // The roots sit at the screen centre whatever their own placement (as WorldTransform has it).
    scene::Transform2D toPixels = isRoot ? parentToPixels * scene::RootTransform(node)
                                         : parentToPixels * scene::LocalTransform(node);
    scene::Vector2 scale = isRoot ? parentScale
                                  : scene::Vector2{parentScale.x * node.scale.x, parentScale.y * node.scale.y};
    // Layers: the top-level nodes and their children.
    const int parentLayer = layer;
    if (depth == 1 || depth == 2) {
        layer = static_cast<int>(layers.size());
        layers.push_back(
            {depth == 1 ? node.name : layers[static_cast<std::size_t>(parentLayer)].name + "/" + node.name});
    }
    if (!isRoot) {
        for (auto& component : node.Components()) {
            auto* drawable = dynamic_cast<ui::Drawable*>(component.get());
            if (!drawable || !drawable->IsLive()) continue;
            DrawContext context(renderer, node, toPixels, tint, scale, this);
            if (node.fillScreen && frameClip) renderer.SetClip(std::nullopt);
            drawable->Draw(context);
            if (node.fillScreen && frameClip) renderer.SetClip(frameClip);
            break;
        }
    }
    for (auto& child : node.Children()) Visit(*child, toPixels, tint, scale, renderer, depth + 1);
    if (depth == 2) layer = parentLayer;
}

void SceneRenderer::Take(const Texture& texture, const TextureDraw& draw) {
    copies.push_back({&texture, texture.Serial(), draw, collecting ? collecting->Clip() : std::nullopt, layer});
}

PixelRect SceneRenderer::Area(const Copy& copy, int width, int height) {
    const TextureDraw& d = copy.draw;
    int w = d.width > 0 ? d.width : copy.texture->Width();
    int h = d.height > 0 ? d.height : copy.texture->Height();
    PixelRect area{d.x, d.y, w, h};
    if (d.angle != 0.0f) {
        // The turned copy's bounding box.
        float radians = d.angle * 3.14159265f / 180.0f;
        float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
        float bw = static_cast<float>(w) * c + static_cast<float>(h) * s;
        float bh = static_cast<float>(w) * s + static_cast<float>(h) * c;
        float cx = static_cast<float>(d.x) + static_cast<float>(w) * 0.5f;
        float cy = static_cast<float>(d.y) + static_cast<float>(h) * 0.5f;
        area = {static_cast<int>(std::floor(cx - bw * 0.5f)) - 1, static_cast<int>(std::floor(cy - bh * 0.5f)) - 1,
                static_cast<int>(std::ceil(bw)) + 2, static_cast<int>(std::ceil(bh)) + 2};
    }
    area = area.Intersect({0, 0, width, height});
    if (copy.clip) area = area.Intersect(*copy.clip);
    return area;
}

void SceneRenderer::Replay(Renderer& renderer) {
    const int width = renderer.PixelWidth(), height = renderer.PixelHeight();
    // A copy is hidden when a later opaque, unturned copy at full alpha covers all it touches.
    std::vector<PixelRect> areas(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) areas[i] = Area(copies[i], width, height);
    hidden.assign(copies.size(), 0);
    for (std::size_t j = copies.size(); j-- > 0;) {
        const Copy& cover = copies[j];
        if (cover.draw.angle != 0.0f || cover.draw.color.a < 1.0f || !cover.texture->Opaque() || areas[j].Empty())
            continue;
        for (std::size_t i = 0; i < j; ++i)
            if (!hidden[i] && areas[j].Contains(areas[i])) hidden[i] = 1;
    }
    renderer.Clear(background);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const Copy& copy = copies[i];
        LayerCost& cost = layers[static_cast<std::size_t>(copy.layer)];
        const auto touched = static_cast<std::uint64_t>(areas[i].width) * static_cast<std::uint64_t>(areas[i].height);
        if (hidden[i] || areas[i].Empty()) {
            ++cost.hidden;
            cost.saved += touched;
            continue;
        }
        ++cost.draws;
        cost.pixels += touched;
        renderer.SetClip(copy.clip);
        renderer.Draw(*copy.texture, copy.draw);
    }
    renderer.SetClip(std::nullopt);
}

}  // namespace engine::render
