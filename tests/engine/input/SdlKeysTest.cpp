/*
 * Checks how KeyFromSdl turns an SDL keycode and scancode into one of the engine's keys. A key
 * without a counterpart must give nullopt, not a default key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/sdl/SdlKeys.h"

using engine::input::Key;
using engine::input::sdl::KeyFromSdl;

namespace {

TEST(SdlKeys, MapsTheKeysTheAppUses) {
    struct Case {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        std::optional<Key> expected;
    };
    // Both codes are needed. With Num Lock off the keypad 0 sends the keycode for Insert, and just
    // its scancode still tells which key it is; the back key is also found by scancode when its
    // keycode is unknown. Several keys may share one result, as both Shift keys and both Enter
    // keys do.
    const std::vector<Case> cases = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, Key::AcBack},
        {SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, Key::AcBack},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDLK_INSERT, SDL_SCANCODE_KP_0, Key::Keypad0},  // Num Lock off: still the keypad 0
        {SDLK_KP_5, SDL_SCANCODE_KP_5, Key::Keypad5},
        {SDLK_PAGEUP, SDL_SCANCODE_KP_9, Key::Keypad9},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, Key::Keypad1},
        {SDLK_0, SDL_SCANCODE_0, Key::Digit0},
        {SDLK_7, SDL_SCANCODE_7, Key::Digit7},
        {SDLK_9, SDL_SCANCODE_9, Key::Digit9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, Key::Return},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
        {SDLK_UP, SDL_SCANCODE_UP, Key::Up},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::Shift},
        {SDLK_a, SDL_SCANCODE_A, std::nullopt},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(KeyFromSdl(c.keycode, c.scancode), c.expected) << SDL_GetScancodeName(c.scancode);
}

}  // namespace
