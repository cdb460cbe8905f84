/*
 * Holds what backends share: the texture and text caches, the frame counter, pixel scans and PNG
 * output. Backends supply CreateTexture and ReadFrame, on which AdoptTexture and SavePng are
 * built. BeginFrame advances the counter and EndFrame passes that number to both caches to evict
 * by, so the two calls bracket a frame's drawing.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine::render {

namespace {
// Atomic, so textures created on different threads still get distinct serials.
std::atomic<std::uint64_t> nextTextureSerial{1};
}  // namespace

Texture::Texture(int width, int height) : width(width), height(height), serial(nextTextureSerial++) {}

PixelRect Texture::OpaqueRect() const { return Opaque() ? PixelRect{0, 0, width, height} : PixelRect{}; }

PixelRect PixelRect::Intersect(const PixelRect& other) const {
    int left = std::max(x, other.x), top = std::max(y, other.y);
    int right = std::min(x + width, other.x + other.width), bottom = std::min(y + height, other.y + other.height);
    // Rectangles apart give size 0, not a negative one: spans 0..10 and 20..25 give left 20, right
    // 10, width 0.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool IsOpaque(const Bitmap& pixels) {
    if (pixels.Empty()) return false;
    for (int y = 0; y < pixels.Height(); ++y) {
        // The pitch counts bytes, so the row is stepped to before the cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels.Pixels()) + static_cast<std::ptrdiff_t>(y) * pixels.Pitch());
        for (int x = 0; x < pixels.Width(); ++x)
            if ((row[x] >> 24) != 0xFFu) return false;
    }
    return true;
}

bool IsPlainWhite(const Bitmap& pixels) {
    if (pixels.Empty()) return false;
    for (int y = 0; y < pixels.Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels.Pixels()) + static_cast<std::ptrdiff_t>(y) * pixels.Pitch());
        for (int x = 0; x < pixels.Width(); ++x)
            if (row[x] != 0xFFFFFFFFu) return false;
    }
    return true;
}

Renderer::Renderer() : textures(std::make_unique<TextureCache>(*this)), texts(std::make_unique<TextCache>(*this)) {}

// Defined here because unique_ptr needs the complete cache types to delete them.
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
    // In double, since the product could overflow an int. 1920 x 1080 is 8,294,400 bytes, so
    // textures get 20,736,000; 800 x 600 would give 4,800,000 and takes the minimum instead.
    const double frameBytes = static_cast<double>(std::max(width, 0)) * static_cast<double>(std::max(height, 0)) * 4.0;
    textures->SetLimit(std::max(MIN_TEXTURE_BYTES, static_cast<std::size_t>(frameBytes * TEXTURE_FRAMES)));
    texts->SetLimit(std::max(MIN_TEXT_BYTES, static_cast<std::size_t>(frameBytes * TEXT_FRAMES)));
}

void Renderer::BeginFrame() { ++frame; }

void Renderer::EndFrame() {
    textures->Evict(frame);
    texts->Evict(frame);
}

platform::Status Renderer::SavePng(const std::string& path) {
    FrameImage image;
    if (!ReadFrame(image)) return platform::Status::Failure(std::string("could not read the frame: ") + SDL_GetError());
    // The surface borrows the pixels, so `image` must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    // The error text is copied before freeing the surface, which might change it.
    platform::Status saved = ok ? platform::Success() : platform::Status::Failure(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine::render
