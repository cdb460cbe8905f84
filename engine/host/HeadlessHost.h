#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/host/CommandLine.h"
#include "engine/host/HostSetup.h"
#include "engine/host/ScriptRunner.h"
#include "engine/platform/Result.h"

namespace engine::render::sdl {
class SdlRenderer;
}

namespace engine::host {

class FrameLoop;

// Runs the app without a window: draws into a software surface, replays a script through the real
// input pipeline or runs a number of frames, and saves screenshots as PNG files.
class HeadlessHost {
public:
    static constexpr int DEFAULT_FRAMES = 120;
    static constexpr std::size_t MAX_SCRIPT_BYTES = 1 << 20;

    HeadlessHost(FrameLoop& loop, const CommandLine& commandLine);
    ~HeadlessHost();

    ScreenSpec Screen() const { return screen; }
    ScriptRunner& Runner() { return runner; }

    // Boots the app (boot() creates the managers and the first scene), then plays the script or the
    // frames. Returns the process exit code; failures are printed to stderr.
    int Run(const std::function<void()>& boot);

private:
    platform::Status SaveShot(const std::string& path);

    FrameLoop& loop;
    const CommandLine& commandLine;
    ScreenSpec screen;
    std::unique_ptr<render::sdl::SdlRenderer> renderer;
    ScriptRunner runner;
};

}  // namespace engine::host
