#include "engine/host/HostSetup.h"

#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"

namespace engine::host {

void ApplyScreen(FrameLoop& loop, const ScreenSpec& screen) {
    input::Input::Main().SetScreenPixels(screen.width, screen.height);
    auto& metrics = platform::ScreenMetrics::Main();
    metrics.SetPixelSize(screen.width, screen.height);
    if (screen.dpi > 0.0f) metrics.SetDpi(screen.dpi);
    // After the metrics: the components told of a new size read them.
    float layoutHeight = 720.0f * static_cast<float>(screen.height) / static_cast<float>(screen.width);
    loop.Tree().SetScreenSize({720.0f, layoutHeight});
    loop.Invalidate();
}

}  // namespace engine::host
