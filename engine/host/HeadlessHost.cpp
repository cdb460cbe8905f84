/*
 * Runs the app without a window, drawing into a software renderer, and turns the outcome into an
 * exit code: 0 for success, 1 for a failure reported on standard error. Run prepares the
 * screenshot folder, the renderer and the screen before it calls `boot`, so the app starts with
 * all of them in place. It then either plays a script or runs a number of frames and saves a last
 * picture if a folder was given.
 */
#include "engine/host/HeadlessHost.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/host/FrameLoop.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine::host {

HeadlessHost::HeadlessHost(FrameLoop& loop, const CommandLine& commandLine)
    : loop(loop), commandLine(commandLine), runner(loop) {
    screen.width = commandLine.width.value_or(720);
    screen.height = commandLine.height.value_or(1280);
    screen.dpi = commandLine.dpi.value_or(320.0f);
}

HeadlessHost::~HeadlessHost() = default;

platform::Status HeadlessHost::SaveShot(const std::string& path) {
    // There is no renderer until Run has created one, so an early call fails instead of using a
    // null pointer.
    if (!renderer) return platform::Status::Failure("no renderer");
    return renderer->SavePng(path);
}

int HeadlessHost::Run(const std::function<void()>& boot) {
    if (!commandLine.screenshots.empty()) {
        std::error_code ec;
        // A folder that already exists is not an error; parents are created as needed.
        std::filesystem::create_directories(commandLine.screenshots, ec);
        if (ec) {
            std::fprintf(stderr, "cannot create the screenshot folder %s: %s\n", commandLine.screenshots.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    try {
        renderer = render::sdl::SdlRenderer::CreateSoftware(screen.width, screen.height);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot create the headless renderer: %s\n", e.what());
        return 1;
    }
    // The loop gets a plain pointer while the host keeps the renderer, so the loop must not draw
    // once the host is gone.
    loop.SetRenderer(renderer.get());
    ApplyScreen(loop, screen);
    runner.SetShotWriter([this](const std::string& path) { return SaveShot(path); }, commandLine.screenshots);
    // From here on, standard exceptions from the app's start, the script or a frame end in a
    // message and exit code 1.
    try {
        boot();
        if (!commandLine.script.empty()) {
            auto bytes = platform::FileSystem::ReadFile(commandLine.script, MAX_SCRIPT_BYTES);
            if (!bytes) {
                std::fprintf(stderr, "cannot read the script: %s\n", bytes.Error().c_str());
                return 1;
            }
            std::string source(bytes.Value().begin(), bytes.Value().end());
            // The whole script is parsed before the first command is played, so a syntax error
            // stops the run with nothing half done.
            auto lines = ParseScript(source);
            if (!lines) {
                std::fprintf(stderr, "%s: %s\n", commandLine.script.c_str(), lines.Error().c_str());
                return 1;
            }
            // One frame lets the booted scene step and be drawn before the first command acts on
            // it.
            runner.RunFrames(1);
            if (platform::Status played = runner.Run(*lines, commandLine.script); !played) {
                std::fprintf(stderr, "FAILED %s\n", played.Error().c_str());
                return 1;
            }
            std::printf("ok %s (%zu lines)\n", commandLine.script.c_str(), lines->size());
        } else {
            // An explicit 0 is passed on as 0; the default applies when the option is absent.
            runner.RunFrames(commandLine.frames.value_or(DEFAULT_FRAMES));
            if (commandLine.screenshots.empty()) return 0;
            // Saves what the last frame left in the renderer, without stepping again.
            if (platform::Status saved = SaveShot(commandLine.screenshots + "/final.png"); !saved) {
                std::fprintf(stderr, "cannot save the screenshot: %s\n", saved.Error().c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAILED with an error: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace engine::host
