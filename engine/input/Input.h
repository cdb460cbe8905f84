#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Vector2.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Position in screen pixels, origin at the lower-left corner.
struct Touch {
    std::int64_t fingerId = 0;
    scene::Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

// Keys the app reacts to. The Android back key arrives as its own key (AcBack) and is treated like Escape.
enum class Key {
    Escape,
    AcBack,
    Return,
    Backspace,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Shift,
    TOTAL
};

// Plain input messages pushed by a host (the SDL window or the headless script runner).
struct InputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, Text };
    Type type = Type::FingerDown;
    std::int64_t fingerId = 0;
    scene::Vector2 position;  // pixels, lower-left origin
    Key key = Key::Escape;
    std::string text;
};

// The input state of the current frame. Hosts push events, then BeginFrame() folds them into
// touches, keys down/up this frame and typed text; EndFrame() ends the frame's edges.
class Input {
public:
    static Input& Main();

    void Reset();
    void Push(InputEvent event);
    void BeginFrame();
    void EndFrame();

    // Touches held this frame (Ended ones are reported in the frame they end), in finger-down order.
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }

    bool GetKeyDown(Key key) const;  // went down this frame
    bool GetKeyUp(Key key) const;    // went up this frame
    bool GetKey(Key key) const;      // is held
    // Text typed this frame (UTF-8).
    const std::string& TypedText() const { return typedText; }
    bool BackspacePressed() const { return GetKeyDown(Key::Backspace); }

    // The pointer: the first touch (the mouse acts as one touch).
    bool PointerDown() const { return !touches.empty(); }
    scene::Vector2 PointerPosition() const { return pointerPosition; }

    // Screen size in pixels, for converting positions (set by the host).
    void SetScreenPixels(int width, int height) {
        screenWidth = width;
        screenHeight = height;
    }
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // Screen pixels (lower-left origin) → layout units centred on the screen (720 wide, y up).
    scene::Vector2 PixelsToLayout(scene::Vector2 pixels) const;
    // Screen pixels → world units (layout / 100).
    scene::Vector2 PixelsToWorld(scene::Vector2 pixels) const;
    scene::Vector2 LayoutToPixels(scene::Vector2 layout) const;

    // Events delivered to BeginFrame in this frame, in order (for pointer dispatch).
    const std::vector<InputEvent>& FrameEvents() const { return frameEvents; }

private:
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frameEvents;
    std::vector<Touch> touches;
    bool held[static_cast<int>(Key::TOTAL)] = {};
    bool down[static_cast<int>(Key::TOTAL)] = {};
    bool up[static_cast<int>(Key::TOTAL)] = {};
    std::string typedText;
    scene::Vector2 pointerPosition;
    int screenWidth = 720;
    int screenHeight = 1280;
};

}  // namespace engine::input
