#pragma once

#include <SDL_keyboard.h>

#include <optional>

#include "engine/input/Input.h"

namespace engine::input::sdl {

// The engine key for an SDL key, or nothing for keys the app ignores. The keypad digits are taken
// from the scancode (they are keypad keys whatever Num Lock says); the rest from the keycode, so a
// layout's own digit and arrow keys work. Enter on the keypad counts as Return.
std::optional<Key> KeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);

}  // namespace engine::input::sdl
