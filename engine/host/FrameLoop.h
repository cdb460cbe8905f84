#pragma once

#include <functional>

#include "engine/render/SceneRenderer.h"

namespace engine::scene {
class SceneTree;
}

namespace engine::host {

// One display frame, in the engine's fixed order: the clock advances, pending input becomes this
// frame's state, pointer events are dispatched, the scene tree steps (starts, updates, routines,
// tweens, removals, scene switch), the frame is drawn, and the input edges end.
// Nothing blocks or sleeps inside Frame(), so any host (window, headless, browser) can drive it.
class FrameLoop {
public:
    explicit FrameLoop(scene::SceneTree& tree) : tree(tree) {}

    // The renderer to draw into after each step; null draws nothing.
    void SetRenderer(render::Renderer* value) { renderer = value; }
    render::Renderer* GetRenderer() const { return renderer; }
    scene::SceneTree& Tree() const { return tree; }
    render::SceneRenderer& Scene() { return sceneRenderer; }

    void Frame(double realSeconds);
    // Draws the current state again without stepping (screenshots).
    void Render();

private:
    scene::SceneTree& tree;
    render::Renderer* renderer = nullptr;
    render::SceneRenderer sceneRenderer;
};

}  // namespace engine::host
