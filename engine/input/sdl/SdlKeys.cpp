/*
 * Maps a key reported by SDL to the engine's Key, trying the physical scancode first and the
 * layout's keycode second; a key matched by neither gives nullopt.
 */
#include "engine/input/sdl/SdlKeys.h"

namespace engine::input::sdl {

std::optional<Key> KeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode) {
    // SDL numbers KP_1 to KP_9 consecutively and puts KP_0 after KP_9, so zero has its own case
    // below. KP_3 gives Keypad1 + 2, which needs the Key values in the same order.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
    switch (scancode) {
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_AC_BACK: return Key::AcBack;
        default: break;
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
    switch (keycode) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::AcBack;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        default: return std::nullopt;
    }
}

}  // namespace engine::input::sdl
