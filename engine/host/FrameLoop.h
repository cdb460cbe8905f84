#pragma once

#include <cstdint>
#include <functional>

#include "engine/render/SceneRenderer.h"

namespace engine::scene {
class SceneTree;
}

namespace engine::host {

// One display frame, in the engine's fixed order: the clock advances, pending input becomes this
// frame's state, pointer events are dispatched, the scene tree steps (starts, updates, routines,
// tweens, removals, scene switch), the frame is drawn (or, drawing only changes, left as it is), and the
// input edges end.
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

    // Whether Frame draws and presents only frames that differ from the last one presented (a window:
    // nothing is drawn while nothing moves). Off by default: every frame is drawn (headless, benchmarks).
    void SetDrawOnlyChanges(bool on) { onlyChanges = on; }
    // The next frame is drawn whatever it shows (a resize, a window that lost its pixels).
    void Invalidate() { sceneRenderer.Invalidate(); }
    // Frames presented so far.
    std::uint64_t FramesPresented() const { return presented; }

private:
    scene::SceneTree& tree;
    render::Renderer* renderer = nullptr;
    render::SceneRenderer sceneRenderer;
    bool onlyChanges = false;
    std::uint64_t presented = 0;
};

}  // namespace engine::host
