#include "engine/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/host/WebPage.h"
#endif

#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlKeys.h"
#include "engine/platform/Device.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/TextInput.h"

namespace engine::host {

namespace {
constexpr std::int64_t MOUSE_FINGER = -1;  // the mouse's touch; Shift adds the press point as a second one
constexpr std::int64_t PRESS_FINGER = -2;
constexpr int DEFAULT_WIDTH = 450;  // a 9 : 19.5 phone window when no size is asked for
constexpr int DEFAULT_HEIGHT = 975;
#ifdef __EMSCRIPTEN__
constexpr float WEB_DPI_PER_PIXEL_RATIO = 160.0f;  // a CSS pixel is a 160 dpi phone's pixel
#endif
}  // namespace

bool SdlHost::DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
#else
    return true;
#endif
}

bool SdlHost::ShowError(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

SdlHost::SdlHost(FrameLoop& loop, const CommandLine& commandLine) : loop(loop), commandLine(commandLine) {}

SdlHost::~SdlHost() {
    loop.SetRenderer(nullptr);
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
}

#ifdef __EMSCRIPTEN__
namespace {
// The browser calls this once per display frame; an error ends the loop with its message.
void StepInBrowser(void* host) {
    try {
        if (!static_cast<SdlHost*>(host)->Step()) {
            emscripten_cancel_main_loop();
            WebPage::Quit();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        emscripten_cancel_main_loop();
    }
}
}  // namespace
#endif

int SdlHost::Run(const std::function<void()>& boot) {
    if (int code = Open(); code != 0) return code;
    try {
        platform::Device::Main().ApplyKeepScreenOn();
        boot();
        last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
        // Returns at once: the browser steps the host in its animation frames from now on (the host and
        // what it steps must outlive main). No unwinding of main's stack, whose destructors would run.
        emscripten_set_main_loop_arg(StepInBrowser, this, 0, 0);
#else
        while (Step()) {}
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

bool SdlHost::Step() {
    if (!running || platform::Device::Main().QuitRequested()) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    loop.Frame(seconds);
#ifdef __EMSCRIPTEN__
    if (loop.FramesPresented() != presented) WebPage::FramesPresented(loop.FramesPresented());
#endif
    presented = loop.FramesPresented();
    bool wantText = ui::TextInput::Focused() != nullptr;
    if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        WebPage::ShowKeyboard(wantText);
#endif
    }
    return running && !platform::Device::Main().QuitRequested();
}

int SdlHost::Open() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#ifdef __EMSCRIPTEN__
    // Keys typed into the page's own name field reach the app through the page, not twice.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the video: %s\n", SDL_GetError());
        return 1;
    }
    emulate = commandLine.width.has_value();
    int phoneWidth = commandLine.width.value_or(DEFAULT_WIDTH);
    int phoneHeight = commandLine.height.value_or(DEFAULT_HEIGHT);

    // Fit the window into the desktop's usable area.
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    double fit = std::min({1.0, 0.92 * usable.w / phoneWidth, 0.92 * usable.h / phoneHeight});
    int windowWidth = std::max(1, static_cast<int>(phoneWidth * fit));
    int windowHeight = std::max(1, static_cast<int>(phoneHeight * fit));
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page's canvas box (portrait, letterboxed in a landscape viewport), which it sets again on every
    // change of the viewport (maq_resize).
    double pixelRatio = 1.0;
    if (!emulate) WebPage::CanvasBox(windowWidth, windowHeight, pixelRatio);
#else
    if (!emulate) flags |= SDL_WINDOW_RESIZABLE;
#endif
    window = SDL_CreateWindow("Maquininha", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                              flags);
    if (!window) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    try {
        renderer = render::sdl::SdlRenderer::CreateForWindow(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot create the renderer: %s\n", e.what());
        return 1;
    }
    if (emulate) {
        screen.width = phoneWidth;
        screen.height = phoneHeight;
        renderer->SetLogicalSize(phoneWidth, phoneHeight);
    } else {
        SDL_GetRendererOutputSize(renderer->Handle(), &screen.width, &screen.height);
        // Mouse positions come in window points; the screen is in the renderer's pixels.
        pointerScale = static_cast<float>(screen.width) / static_cast<float>(std::max(1, windowWidth));
    }
    // Without --dpi the screen metrics ask the platform themselves.
    screen.dpi = commandLine.dpi.value_or(0.0f);
#ifdef __EMSCRIPTEN__
    if (!commandLine.dpi) screen.dpi = WEB_DPI_PER_PIXEL_RATIO * static_cast<float>(pixelRatio);
#endif
    loop.SetRenderer(renderer.get());
    loop.SetDrawOnlyChanges(true);
#ifdef __EMSCRIPTEN__
    WebPage::SetHost(this);
#endif
    ApplyScreen(loop, screen);
    SDL_StopTextInput();  // on only while a text field has the focus (a phone shows its keyboard then)
    return 0;
}

void SdlHost::Resize(int width, int height) {
    if (!window || emulate || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window, width, height);
    // Also when only the density changed: SDL sends no event then.
    Resized();
}

void SdlHost::Resized() {
    loop.Invalidate();
    if (emulate || !renderer) return;  // the logical size scales the same phone to the window
    // The viewport of SDL's renderer follows the drawable's size.
    SDL_RenderSetViewport(renderer->Handle(), nullptr);
    int width = 0, height = 0, points = 0, unused = 0;
    SDL_GetRendererOutputSize(renderer->Handle(), &width, &height);
    SDL_GetWindowSize(window, &points, &unused);
    if (width <= 0 || height <= 0) return;
    pointerScale = static_cast<float>(width) / static_cast<float>(std::max(1, points));
    float dpi = screen.dpi;
#ifdef __EMSCRIPTEN__
    if (!commandLine.dpi) dpi = WEB_DPI_PER_PIXEL_RATIO * pointerScale;
#endif
    if (width == screen.width && height == screen.height && dpi == screen.dpi) return;
    screen.dpi = dpi;
    screen.width = width;
    screen.height = height;
    renderer->BoundCaches(width, height);
    ApplyScreen(loop, screen);
}

void SdlHost::PushPointer(input::InputEvent::Type type, int x, int y) {
    // With a logical size SDL already reports mouse positions in the phone's pixels.
    scene::Vector2 p{static_cast<float>(x) * pointerScale,
                     static_cast<float>(screen.height) - static_cast<float>(y) * pointerScale};
    auto& input = input::Input::Main();
    input.Push({type, MOUSE_FINGER, p});
}

void SdlHost::Handle(const SDL_Event& event) {
    auto& input = input::Input::Main();
    using Type = input::InputEvent::Type;
    switch (event.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Resized();
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                     event.window.event == SDL_WINDOWEVENT_RESTORED)
                loop.Invalidate();  // the window's pixels may be gone
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: loop.Invalidate(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            twoTouches = (SDL_GetModState() & KMOD_SHIFT) != 0;
            if (twoTouches) {
                pressPoint = {static_cast<float>(event.button.x) * pointerScale,
                              static_cast<float>(screen.height) - static_cast<float>(event.button.y) * pointerScale};
                input.Push({Type::FingerDown, PRESS_FINGER, pressPoint});
            }
            PushPointer(Type::FingerDown, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            PushPointer(Type::FingerMove, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            PushPointer(Type::FingerUp, event.button.x, event.button.y);
            if (twoTouches) input.Push({Type::FingerUp, PRESS_FINGER, pressPoint});
            twoTouches = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Type type = event.type == SDL_FINGERDOWN ? Type::FingerDown
                        : event.type == SDL_FINGERUP ? Type::FingerUp
                                                     : Type::FingerMove;
            scene::Vector2 p{event.tfinger.x * static_cast<float>(screen.width),
                             (1.0f - event.tfinger.y) * static_cast<float>(screen.height)};
            input.Push({type, static_cast<std::int64_t>(event.tfinger.fingerId) & 0x7fffffffffffffff, p});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            auto key = input::sdl::KeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
            if (!key) break;
            input::InputEvent e{event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp};
            e.key = *key;
            input.Push(e);
            break;
        }
        case SDL_TEXTINPUT: {
            input::InputEvent e{Type::Text};
            e.text = event.text.text;
            input.Push(e);
            break;
        }
        default: break;
    }
}

}  // namespace engine::host
