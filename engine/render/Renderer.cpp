/*
 * Holds what renderers share whatever their backend: the two caches, the frame counter and PNG
 * saving. Drawing belongs between BeginFrame, which advances the counter, and EndFrame, which
 * passes that number to both caches for eviction.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine::render {

Renderer::Renderer() : textures(std::make_unique<TextureCache>(*this)), texts(std::make_unique<TextCache>(*this)) {}

// Defined here because the header only declares the cache types, and unique_ptr needs them
// complete to delete them.
Renderer::~Renderer() = default;

void Renderer::ReleaseCaches() {
    textures->Clear();
    texts->Clear();
}

std::unique_ptr<Texture> Renderer::AdoptTexture(Bitmap pixels) {
    if (pixels.Empty()) return nullptr;
    return CreateTexture(pixels);
}

void Renderer::BoundCaches(int width, int height) {
    // Computed in double so large sizes cannot overflow int. At 4 bytes a pixel, 1920 x 1080 is
    // 8,294,400 bytes, giving limits of 20,736,000 for textures and 3,317,760 for texts.
    const double frameBytes = static_cast<double>(std::max(width, 0)) * static_cast<double>(std::max(height, 0)) * 4.0;
    textures->SetLimit(std::max(MIN_TEXTURE_BYTES, static_cast<std::size_t>(frameBytes * TEXTURE_FRAMES)));
    texts->SetLimit(std::max(MIN_TEXT_BYTES, static_cast<std::size_t>(frameBytes * TEXT_FRAMES)));
}

// The first frame is 1, as RasterReuse takes 0 for never drawn.
void Renderer::BeginFrame() { ++frame; }

void Renderer::EndFrame() {
    textures->Evict(frame);
    texts->Evict(frame);
}

platform::Status Renderer::SavePng(const std::string& path) {
    FrameImage image;
    if (!ReadFrame(image)) return platform::Status::Failure(std::string("could not read the frame: ") + SDL_GetError());
    // The surface borrows the image's pixels, so the image must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    // The error text is taken before freeing the surface, which could change it.
    platform::Status saved = ok ? platform::Success() : platform::Status::Failure(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine::render
