#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/host/CommandLine.h"
#include "engine/host/HostSetup.h"
#include "engine/input/Input.h"

union SDL_Event;
struct SDL_Window;

namespace engine::render::sdl {
class SdlRenderer;
}

namespace engine::host {

class FrameLoop;

// Runs the app in a desktop window, portrait. Without --size the screen is the window's own pixel
// size; with --size WxH the app sees a phone of that size, drawn scaled down to fit the desktop.
// The mouse is one finger; Shift + drag lays two touches (the press point and the pointer), as a
// player card does. Escape is the back key.
class SdlHost {
public:
    SdlHost(FrameLoop& loop, const CommandLine& commandLine);
    ~SdlHost();

    // Opens the window, boots the app and runs one Step() per display frame until it ends. On the web
    // the browser drives the steps and Run does not come back.
    int Run(const std::function<void()>& boot);
    // One frame: the pending events, the app's frame, the keyboard shown while a text field has the
    // focus. False once the app should end.
    bool Step();

    // Whether a window can be opened at all: on a Linux desktop a display (X11 or Wayland) or a video
    // driver chosen with SDL_VIDEODRIVER. Without one SDL's fallbacks can wait forever.
    static bool DisplayAvailable();
    // A message box with an error for the players (before or without the app's window); returns once it
    // is closed, false when none could be shown.
    static bool ShowError(const std::string& title, const std::string& message);

private:
    int Open();
    void Handle(const SDL_Event& event);
    // Window coordinates (top-left origin) → app pixels (lower-left origin).
    void PushPointer(input::InputEvent::Type type, int x, int y);

    FrameLoop& loop;
    const CommandLine& commandLine;
    ScreenSpec screen;
    SDL_Window* window = nullptr;
    std::unique_ptr<render::sdl::SdlRenderer> renderer;
    bool running = true;
    std::uint64_t last = 0;     // the performance counter at the previous step
    float pointerScale = 1.0f;  // renderer pixels per window point (a high-density window)
    bool mouseDown = false;
    bool twoTouches = false;
    scene::Vector2 pressPoint;  // where the Shift press laid its second touch
};

}  // namespace engine::host
