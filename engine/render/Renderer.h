#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Color.h"

namespace engine::render {

class TextureCache;
class TextCache;
struct PixelRect;

// Pixels uploaded to a renderer. Its size and pixels never change.
class Texture {
public:
    virtual ~Texture() = default;
    int Width() const { return width; }
    int Height() const { return height; }
    // Unique among the textures of the process, never reused (a new texture at a freed one's address
    // differs): a frame's copies compare by it.
    std::uint64_t Serial() const { return serial; }
    // Whether every pixel has alpha 255: a copy of it with full alpha hides what lies below.
    virtual bool Opaque() const { return false; }
    // A rectangle of texels that all have alpha 255 (a panel's inside within its rounded corners), empty when
    // none is known; the whole texture when Opaque.
    virtual PixelRect OpaqueRect() const;
    // Whether every pixel is opaque white: a plain rectangle in its draw colour (a veil when translucent).
    virtual bool PlainWhite() const { return false; }
    // The memory its pixels take (a backend may keep a picture of one colour as that colour alone).
    virtual std::size_t Bytes() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }

protected:
    Texture(int width, int height);

private:
    int width;
    int height;
    std::uint64_t serial;
};

// A texture and the pixel size it is drawn at: its own, or another one it is stretched to.
struct Raster {
    const Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool Stretched() const { return texture && (texture->Width() != width || texture->Height() != height); }
};

// One texture copy. (x, y) is the top-left pixel of the unturned copy (y down); `width` x `height` is
// the size it covers, the texture's own when 0 (another size stretches it with linear filtering).
// `angle` turns it clockwise on the screen about its centre, `flipX` mirrors it before turning.
// `color` multiplies the texture's colours and alpha.
struct TextureDraw {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float angle = 0.0f;
    bool flipX = false;
    scene::Color color;

    friend bool operator==(const TextureDraw&, const TextureDraw&) = default;
};

// A rectangle of pixels (top-left origin, y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
    bool Empty() const { return width <= 0 || height <= 0; }
    PixelRect Intersect(const PixelRect& other) const;
    bool Contains(const PixelRect& other) const {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
};

// Whether every pixel of a bitmap has alpha 255.
bool IsOpaque(const Bitmap& pixels);
// Whether every pixel of a bitmap is opaque white (0xFFFFFFFF).
bool IsPlainWhite(const Bitmap& pixels);

// The pixels of a frame, 0xAARRGGBB, rows top to bottom.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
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

    // Uploads a copy of the pixels. Null for an empty bitmap or when the upload fails.
    virtual std::unique_ptr<Texture> CreateTexture(const Bitmap& pixels) = 0;
    // Takes the bitmap over (it is released whatever happens): a backend that draws from memory keeps
    // its pixels instead of a copy. Null for an empty bitmap or when the upload fails.
    virtual std::unique_ptr<Texture> AdoptTexture(Bitmap pixels);
    // Clears the frame (a backend that keeps its frame, KeptFrame, clears only the clip when one is set).
    virtual void Clear(scene::Color color) = 0;
    // Said after Clear when opaque copies will cover every pixel of the frame: a backend may then leave
    // the clear out.
    virtual void FrameCovered() {}
    virtual void Draw(const Texture& texture, const TextureDraw& draw) = 0;
    // Shows the frame (a window) or completes it (a surface).
    virtual void Present() = 0;
    // The current frame; false when the pixels cannot be read.
    virtual bool ReadFrame(FrameImage& out) = 0;
    // Writes the current frame as a PNG file; a failure carries the backend's error text.
    virtual platform::Status SavePng(const std::string& path);

    // A backend whose frame keeps its pixels from one frame to the next (a surface in memory) names them: a
    // number that changes with every clear or draw, unique among renderers. Nothing when they are not kept
    // (a window's are lost when shown). The scene renderer then draws again only where its copies changed.
    virtual std::optional<std::uint64_t> KeptFrame() const { return std::nullopt; }

    // Draws after this touch only the pixels inside the rectangle (nothing: the whole frame).
    void SetClip(std::optional<PixelRect> rect) { clip = rect; }
    const std::optional<PixelRect>& Clip() const { return clip; }

    TextureCache& Textures() { return *textures; }
    TextCache& Texts() { return *texts; }

    // Whether a raster drawn stretched costs about what it costs at its own size (a GPU samples either
    // way): then a drawing growing under a scale tween is stretched all the way to its rest size instead
    // of being rasterised again where the growth slows down (RasterReuse). Blending a stretch pixel by
    // pixel in memory (the software renderer) costs more than those few rasters.
    bool StretchesCheaply() const { return stretchesCheaply; }
    void SetStretchesCheaply(bool value) { stretchesCheaply = value; }

    // Frame counter for the caches: what a frame uses is never evicted during that frame.
    void BeginFrame();
    // Evicts what no longer fits the caches' memory bounds.
    void EndFrame();
    std::uint64_t FrameNumber() const { return frame; }

    // The caches' bounds in bytes for a frame of width x height pixels: TEXTURE_FRAMES and TEXT_FRAMES
    // frames' worth of pixels, never below the MIN_* bounds. Backends apply it when their size is set;
    // a later SetLimit on a cache wins.
    static constexpr float TEXTURE_FRAMES = 2.5f;
    static constexpr float TEXT_FRAMES = 0.4f;
    static constexpr std::size_t MIN_TEXTURE_BYTES = 8u * 1024u * 1024u;
    static constexpr std::size_t MIN_TEXT_BYTES = 2u * 1024u * 1024u;
    void BoundCaches(int width, int height);

protected:
    // Backends call this first in their destructor, while their device still exists.
    void ReleaseCaches();

private:
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> texts;
    std::uint64_t frame = 0;
    std::optional<PixelRect> clip;
    bool stretchesCheaply = true;
};

}  // namespace engine::render
