#pragma once

#include <optional>

#include "engine/render/Renderer.h"
#include "engine/scene/Color.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"

namespace engine::render {

// Draws a scene tree: clears with `background`, then the scene root's subtree and the persistent
// root's subtree in tree order (a parent before its children, siblings in order), skipping inactive
// and destroyed nodes. Tints multiply down the tree. The screen is the tree's ScreenSize() in layout
// units (720 wide, y up, origin at its centre) spread over the renderer's pixel width; the roots sit at
// its centre at the tree's content scale, and on a screen shorter than the frame everything but the
// fillScreen nodes is clipped to the frame's columns.
// The caller presents the frame (Renderer::Present) or saves it.
class SceneRenderer {
public:
    // A warm table green.
    scene::Color background{0.157f, 0.392f, 0.306f, 1.0f};

    void Render(scene::SceneTree& tree, Renderer& renderer);

private:
    void Visit(scene::Node& node, const scene::Transform2D& parentToPixels, scene::Color parentTint,
               scene::Vector2 parentScale, Renderer& renderer, bool isRoot);

    std::optional<PixelRect> frameClip;
};

}  // namespace engine::render
