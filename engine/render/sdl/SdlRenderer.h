#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine::render::sdl {

// The renderer on SDL_Renderer. With a window it uses the window's accelerated renderer (SDL's
// software one when there is none). Headless, it draws into a surface: unturned copies are blended
// by its own loop straight into the surface (SDL's software blitter is several times slower with
// colour modulation), stretched ones too (bilinear), turned or mirrored ones go through SDL's software
// renderer. Headless, adopted bitmaps are kept as they are.
class SdlRenderer : public Renderer {
public:
    // Throws std::runtime_error with SDL's error text.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync = true);
    static std::unique_ptr<SdlRenderer> CreateSoftware(int width, int height);
    ~SdlRenderer() override;

    int PixelWidth() const override;
    int PixelHeight() const override;
    std::unique_ptr<Texture> CreateTexture(const Bitmap& pixels) override;
    std::unique_ptr<Texture> AdoptTexture(Bitmap pixels) override;
    // Headless, within the clip when one is set.
    void Clear(scene::Color color) override;
    void FrameCovered() override;
    void Draw(const Texture& texture, const TextureDraw& draw) override;
    void Present() override;
    // Headless, the surface's pixels.
    std::optional<std::uint64_t> KeptFrame() const override;
    bool ReadFrame(FrameImage& out) override;
    // Headless, straight from the target surface (no copy of the frame).
    platform::Status SavePng(const std::string& path) override;

    // A window renderer draws at this fixed size, scaled to the window (phone emulation on a
    // desktop); 0 x 0 returns to the window's own pixel size.
    void SetLogicalSize(int width, int height);

    SDL_Renderer* Handle() const { return renderer; }
    // The headless target surface, or null for a window.
    SDL_Surface* Surface() const { return target; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    void Flush();
    void FillPendingClear();
    // The target's pixels changed: a new KeptFrame.
    void Touched();
    void Blend(const Texture& texture, const TextureDraw& draw);
    void BlendStretched(const Texture& texture, const TextureDraw& draw);
    // The target's pixels a draw may touch: the whole frame, or the clip within it.
    PixelRect DrawArea() const;
    void BlendUniform(std::uint32_t value, bool opaque, const TextureDraw& draw, int width, int height);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool queued = false;  // SDL render commands not yet executed (headless)
    bool clearPending = false;
    std::uint32_t clearValue = 0;
    PixelRect clearArea;  // what the pending clear fills
    std::uint64_t keptFrame = 0;
    // Scratch rows of stretched copies.
    std::vector<int> columnIndex;
    std::vector<std::uint32_t> columnWeight;
    std::vector<std::uint32_t> stretchedRow;
};

}  // namespace engine::render::sdl
