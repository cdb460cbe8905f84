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
// size and follows it: a resized window (on the web, the page's canvas box after a turn of the phone)
// gives the app the new screen size, which lays out and rasterises again; with --size WxH the app sees
// a phone of that size, drawn scaled to the window. A frame is drawn only when something visible changed.
// The mouse is one finger; Shift + drag lays two touches (the press point and the pointer), as a
// player card does. Escape is the back key.
class SdlHost {
public:
    SdlHost(FrameLoop& loop, const CommandLine& commandLine);
    ~SdlHost();

    // Opens the window, boots the app and runs one Step() per display frame until it ends. On the web
    // Run returns once the browser's main loop is set up: the browser drives the steps from then on, so
    // the host must outlive the caller's frame.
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

    // The window takes a new size in points (the page's canvas box on the web).
    void Resize(int width, int height);

private:
    int Open();
    // The screen from the window's current size: metrics, layout, input, caches.
    void Resized();
    void Handle(const SDL_Event& event);
    // Window coordinates (top-left origin) → app pixels (lower-left origin).
    void PushPointer(input::InputEvent::Type type, int x, int y);

    FrameLoop& loop;
    const CommandLine& commandLine;
    ScreenSpec screen;
    bool emulate = false;  // --size: a phone of fixed size scaled to the window
    SDL_Window* window = nullptr;
    std::unique_ptr<render::sdl::SdlRenderer> renderer;
    bool running = true;
    std::uint64_t last = 0;       // the performance counter at the previous step
    std::uint64_t presented = 0;  // frames presented, as the page was last told
    float pointerScale = 1.0f;    // renderer pixels per window point (a high-density window)
    bool mouseDown = false;
    bool twoTouches = false;
    scene::Vector2 pressPoint;  // where the Shift press laid its second touch
};

}  // namespace engine::host
