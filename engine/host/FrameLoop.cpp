#include "engine/host/FrameLoop.h"

#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/platform/Log.h"
#include "engine/platform/Share.h"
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
    // A picture asked for is drawn whole even when nothing on the screen changed.
    if (renderer && onlyChanges && !platform::Share::Pending()) {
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
    // A picture asked for is this frame, read before it is shown.
    if (auto request = platform::Share::TakeRequest()) {
        const std::string path = platform::Share::PicturePath(*request);
        if (auto saved = renderer->SavePng(path); saved)
            platform::Share::SharePng(path, *request);
        else
            platform::Log::Write("share: " + saved.Error());
    }
    renderer->Present();
    ++presented;
}

}  // namespace engine::host
