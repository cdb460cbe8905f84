#pragma once

#include "engine/render/Bitmap.h"

struct SDL_Surface;

namespace engine::render::sdl {

// Takes an SDL surface over as a bitmap (it is freed whatever happens): 32-bit layouts with alpha are
// reordered to 0xAARRGGBB in place, others are converted. Empty for a null surface or a failed conversion.
Bitmap BitmapFromSurface(SDL_Surface* surface);

}  // namespace engine::render::sdl
