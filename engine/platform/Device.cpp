#include "engine/platform/Device.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

namespace {

constexpr float VIBRATION_STRENGTH = 1.0f;
constexpr Uint32 VIBRATION_MILLISECONDS = 400;

}  // namespace

Device& Device::Main() {
    static Device device;
    return device;
}

void Device::Vibrate() {
    ++vibrations;
#ifdef __EMSCRIPTEN__
    // The block is JavaScript, which the formatter would break.
    // clang-format off
    EM_ASM({ if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0); }, VIBRATION_MILLISECONDS);
    // clang-format on
    return;
#endif
    if (!SDL_WasInit(SDL_INIT_HAPTIC) || SDL_NumHaptics() < 1) return;
    // Opened once and kept: closing it would cut the rumble short. SDL closes it with the subsystem.
    static SDL_Haptic* haptic = nullptr;
    if (!haptic || !SDL_HapticOpened(0)) {
        haptic = SDL_HapticOpen(0);
        if (!haptic || SDL_HapticRumbleInit(haptic) != 0) {
            haptic = nullptr;
            return;
        }
    }
    SDL_HapticRumblePlay(haptic, VIBRATION_STRENGTH, VIBRATION_MILLISECONDS);
}

void Device::SetKeepScreenOn(bool on) {
    keepScreenOn = on;
    ApplyKeepScreenOn();
}

void Device::ApplyKeepScreenOn() const {
#ifdef __EMSCRIPTEN__
    // The block is JavaScript, which the formatter would break.
    // clang-format off
    EM_ASM({ if (Module.maqKeepScreenOn) Module.maqKeepScreenOn($0 !== 0); }, keepScreenOn ? 1 : 0);
    // clang-format on
#endif
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (keepScreenOn)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Device::Reset() { *this = Device(); }

}  // namespace engine::platform
