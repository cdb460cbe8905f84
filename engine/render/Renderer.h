#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Color.h"

struct SDL_Surface;

namespace engine::render {

class TextureCache;
class TextCache;

// Pixels uploaded to a renderer. Its size never changes.
class Texture {
public:
    virtual ~Texture() = default;
    int Width() const { return width; }
    int Height() const { return height; }
    std::size_t Bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u; }

protected:
    Texture(int width, int height) : width(width), height(height) {}

private:
    int width;
    int height;
};

// One texture copy at its own pixel size. (x, y) is the top-left pixel of the unturned copy (y down);
// `angle` turns it clockwise on the screen about its centre, `flipX` mirrors it before turning.
// `color` multiplies the texture's colours and alpha.
struct TextureDraw {
    int x = 0;
    int y = 0;
    float angle = 0.0f;
    bool flipX = false;
    scene::Color color;
};

// A rectangle of pixels (top-left origin, y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The pixels of a frame, 0xAARRGGBB, rows top to bottom.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// The drawing face the scene renderer and the drawables use. It owns the caches of what it has
// rasterised (SVG art and shapes, texts), since textures belong to one renderer.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The size of the frame in pixels.
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;

    // Uploads a surface (any pixel format, straight alpha).
    virtual std::unique_ptr<Texture> CreateTexture(SDL_Surface& pixels) = 0;
    virtual void Clear(scene::Color color) = 0;
    virtual void Draw(const Texture& texture, const TextureDraw& draw) = 0;
    // Shows the frame (a window) or completes it (a surface).
    virtual void Present() = 0;
    // The current frame; false when the pixels cannot be read.
    virtual bool ReadFrame(FrameImage& out) = 0;
    // Writes the current frame as a PNG file; false (with SDL's error text in `error`) on failure.
    bool SavePng(const std::string& path, std::string* error = nullptr);

    // Draws after this touch only the pixels inside the rectangle (nothing: the whole frame).
    void SetClip(std::optional<PixelRect> rect) { clip = rect; }
    const std::optional<PixelRect>& Clip() const { return clip; }

    TextureCache& Textures() { return *textures; }
    TextCache& Texts() { return *texts; }

    // Frame counter for the caches: what a frame uses is never evicted during that frame.
    void BeginFrame();
    // Evicts what no longer fits the caches' memory bounds.
    void EndFrame();
    std::uint64_t FrameNumber() const { return frame; }

protected:
    // Backends call this first in their destructor, while their device still exists.
    void ReleaseCaches();

private:
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> texts;
    std::uint64_t frame = 0;
    std::optional<PixelRect> clip;
};

}  // namespace engine::render
