#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::render {

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// x / 255 rounded, for x up to 255 * 255.
inline Uint32 Div255(Uint32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// A texture of this backend: the straight-alpha ARGB pixels (headless) and/or an SDL texture.
class SdlTexture : public Texture {
public:
    SdlTexture(int width, int height, SDL_Surface* pixels, SDL_Texture* texture)
        : Texture(width, height), pixels(pixels), texture(texture) {}
    ~SdlTexture() override {
        if (texture) SDL_DestroyTexture(texture);
        if (pixels) SDL_FreeSurface(pixels);
    }
    // The SDL texture, made on first need from the pixels (headless turned copies).
    SDL_Texture* Sdl(SDL_Renderer* renderer) const {
        if (!texture && pixels) {
            texture = SDL_CreateTextureFromSurface(renderer, pixels);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
        return texture;
    }
    SDL_Surface* pixels;
    mutable SDL_Texture* texture;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer(renderer), target(target) {}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("software renderer size out of range: " + std::to_string(width) + "x" +
                                 std::to_string(height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("no surface for the software renderer: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    ReleaseCaches();
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
}

int SdlRenderer::PixelWidth() const {
    if (target) return target->w;
    if (logicalWidth > 0) return logicalWidth;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderer::PixelHeight() const {
    if (target) return target->h;
    if (logicalHeight > 0) return logicalHeight;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

void SdlRenderer::SetLogicalSize(int width, int height) {
    if (target) return;
    logicalWidth = std::max(0, width);
    logicalHeight = std::max(0, height);
    SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface& pixels) {
    if (target) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!copy) return nullptr;
        return std::make_unique<SdlTexture>(copy->w, copy->h, copy, nullptr);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, &pixels);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(pixels.w, pixels.h, nullptr, texture);
}

void SdlRenderer::Flush() {
    if (queued) SDL_RenderFlush(renderer);
    queued = false;
}

void SdlRenderer::Clear(scene::Color color) {
    if (target) {
        Flush();
        SDL_FillRect(target, nullptr,
                     SDL_MapRGBA(target->format, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)));
        return;
    }
    SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(renderer);
}

void SdlRenderer::Draw(const Texture& texture, const TextureDraw& draw) {
    const auto& sdl = static_cast<const SdlTexture&>(texture);
    if (draw.color.a <= 0.0f) return;
    if (target && sdl.pixels && draw.angle == 0.0f && !draw.flipX) {
        Flush();
        Blend(*sdl.pixels, draw);
        return;
    }
    SDL_Texture* handle = sdl.Sdl(renderer);
    if (!handle) return;
    SDL_SetTextureColorMod(handle, Channel(draw.color.r), Channel(draw.color.g), Channel(draw.color.b));
    SDL_SetTextureAlphaMod(handle, Channel(draw.color.a));
    SDL_Rect destination{draw.x, draw.y, texture.Width(), texture.Height()};
    SDL_RenderCopyEx(renderer, handle, nullptr, &destination, draw.angle, nullptr,
                     draw.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    queued = target != nullptr;
}

// Straight-alpha "over" onto the target, with the copy's colour multiplied in. The target is taken
// as opaque for the colour (frames start with an opaque clear); its alpha accumulates.
void SdlRenderer::Blend(const SDL_Surface& source, const TextureDraw& draw) {
    int x0 = std::max(draw.x, 0), y0 = std::max(draw.y, 0);
    int x1 = std::min(draw.x + source.w, target->w), y1 = std::min(draw.y + source.h, target->h);
    if (x0 >= x1 || y0 >= y1) return;
    const Uint32 mr = Channel(draw.color.r), mg = Channel(draw.color.g), mb = Channel(draw.color.b),
                 ma = Channel(draw.color.a);
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    for (int y = y0; y < y1; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) +
                                                           (y - draw.y) * source.pitch) +
                           (x0 - draw.x);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + x0;
        const int n = x1 - x0;
        for (int i = 0; i < n; ++i) {
            const Uint32 s = from[i];
            Uint32 a = s >> 24;
            if (a == 0) continue;
            Uint32 r = (s >> 16) & 0xFFu, g = (s >> 8) & 0xFFu, b = s & 0xFFu;
            if (!plain) {
                a = Div255(a * ma);
                if (a == 0) continue;
                r = Div255(r * mr);
                g = Div255(g * mg);
                b = Div255(b * mb);
            }
            if (a == 255) {
                to[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
                continue;
            }
            const Uint32 d = to[i], inv = 255 - a;
            const Uint32 outA = a + Div255((d >> 24) * inv);
            const Uint32 outR = Div255(r * a + ((d >> 16) & 0xFFu) * inv);
            const Uint32 outG = Div255(g * a + ((d >> 8) & 0xFFu) * inv);
            const Uint32 outB = Div255(b * a + (d & 0xFFu) * inv);
            to[i] = (outA << 24) | (outR << 16) | (outG << 8) | outB;
        }
    }
}

void SdlRenderer::Present() {
    if (target) {
        Flush();
        return;
    }
    SDL_RenderPresent(renderer);
}

bool SdlRenderer::ReadFrame(FrameImage& out) {
    if (target) {
        Flush();
        out.width = target->w;
        out.height = target->h;
        out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = 0; y < target->h; ++y)
            std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
                        static_cast<const Uint8*>(target->pixels) + y * target->pitch,
                        static_cast<std::size_t>(out.width) * 4u);
        return true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) == 0;
}

}  // namespace engine::render
