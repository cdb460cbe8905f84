/*
 * Brings an SDL surface into the 0xAARRGGBB layout, rewriting it in place where possible, and
 * hands it to a Bitmap that frees it on release.
 */
#include "engine/render/sdl/SdlBitmap.h"

#include <SDL.h>

namespace engine::render::sdl {

Bitmap BitmapFromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Surface* argb = surface;
    const SDL_PixelFormat& f = *surface->format;
    if (f.format != SDL_PIXELFORMAT_ARGB8888) {
        // A surface that has to be locked before its pixels can be read goes to the converting
        // branch, which frees the original itself.
        if (f.BytesPerPixel == 4 && f.Amask != 0 && !SDL_MUSTLOCK(surface)) {
            for (int y = 0; y < surface->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
                for (int x = 0; x < surface->w; ++x) {
                    const Uint32 p = row[x];
                    // Each mask and shift brings a channel down to 0..255, so an ABGR pixel
                    // 0xFF332211 becomes 0xFF112233.
                    const Uint32 r = (p & f.Rmask) >> f.Rshift, g = (p & f.Gmask) >> f.Gshift,
                                 b = (p & f.Bmask) >> f.Bshift, a = (p & f.Amask) >> f.Ashift;
                    row[x] = (a << 24) | (r << 16) | (g << 8) | b;
                }
            }
        } else {
            argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            if (!argb) return {};
        }
    }
    return Bitmap(argb->w, argb->h, argb->pitch, static_cast<std::uint32_t*>(argb->pixels),
                  [argb] { SDL_FreeSurface(argb); });
}

}  // namespace engine::render::sdl
