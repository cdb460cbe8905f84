#include "engine/host/FrameLoop.h"

#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"

namespace engine::host {

void FrameLoop::Frame(double realSeconds) {
    time::Clock::Main().Advance(realSeconds);
    auto& input = input::Input::Main();
    input.BeginFrame();
    input::PointerDispatch::Main().Process(tree, input);
    tree.Step();
    if (renderer && onlyChanges) {
        if (sceneRenderer.RenderChanges(tree, *renderer)) {
            renderer->Present();
            ++presented;
        }
    } else {
        Render();
    }
    input.EndFrame();
}

void FrameLoop::Render() {
    if (!renderer) return;
    sceneRenderer.Render(tree, *renderer);
    renderer->Present();
    ++presented;
}

}  // namespace engine::host
