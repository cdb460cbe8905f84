#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::render {

// A raster's size in pixels (a text's is its pixel size on both sides).
struct RasterSize {
    int width = 0;
    int height = 0;
    bool operator==(const RasterSize&) const = default;
    bool Covers(RasterSize other) const { return width >= other.width && height >= other.height; }
    long long Area() const { return static_cast<long long>(width) * height; }
};

// One drawing's request for a raster: who draws (its node), the size it is drawn at, and the size it
// rests at: where the scale tweens above it end when one waits or runs (`heading`), else with every
// scale from the root down at 1 (where a scale animation usually rests).
struct RasterRequest {
    const void* owner = nullptr;
    RasterSize wanted;
    RasterSize rest;
    bool heading = false;
};

// Which raster of a picture a drawing uses. While the size a drawing is drawn at changes from frame
// to frame (a scale animation), rasterising every new size would cost a rasterisation per frame: the
// drawing takes a raster the cache already has, the smallest one at least as large as needed, else the
// largest one if it is no more than MAX_UPSCALE smaller, stretched with linear filtering. Only when none
// fits is one made, at the rest size when that is no more than MAX_UPSCALE smaller than the need (the
// size the animation is likely heading for), else at the size needed. Once the size has stayed the same for SETTLE_FRAMES frames,
// the exact size is used (SLOW_SETTLE_FRAMES in a slow animation: not a raster at every step). A drawing drawn at one size all along (or seen for the first time) always
// gets the exact size, and so does one whose rest size changed (a new layout, not an animation); one
// that appears away from its rest size while the picture's rest raster is cached (a popup opened
// again, scaling in) counts as scaling from its first frame. With HoldToRest, a drawing whose size
// changed while a scale tween heads for its rest size does not settle before it gets there: it is made
// once at the rest size and drawn smaller on the way, not made anew each time the tween slows down. A
// rest size that moves by a pixel (rounding) is the same layout.
// A picture keeps at most MAX_SIZES sizes besides those drawn this frame or the one before; the
// caches hold the pixels, this class the sizes each picture has and what each drawing did the frame
// before.
// A drawing away from the rest size a scale tween heads for (a receipt waiting to grow) gets that rest
// raster warmed besides the one it draws, one picture a frame: when the growth starts it is there.
class RasterReuse {
public:
    static constexpr int SETTLE_FRAMES = 3;
    // After a size that settled was left again within SLOW_SETTLE_FRAMES (a slow animation, which steps a
    // pixel every few frames), the next size settles only after SLOW_SETTLE_FRAMES at it.
    static constexpr int SLOW_SETTLE_FRAMES = 12;
    static constexpr std::size_t MAX_SIZES = 4;
    static constexpr float MAX_UPSCALE = 1.25f;

    // What to draw: the raster of `size` (made first when `make`), stretched when it is not the size wanted;
    // and a raster to make besides when `warm` is not empty (Warm).
    struct Choice {
        RasterSize size;
        bool make = false;
        RasterSize warm;
    };

    // Whether drawings heading for their rest size hold to it instead of settling on the way (where
    // stretching costs little: Renderer::StretchesCheaply). On by default.
    void SetHoldToRest(bool value) { holdToRest = value; }

    // The raster for a request of a picture in `frame`.
    Choice Choose(const std::string& picture, const RasterRequest& request, std::uint64_t frame);

    // The cache made the raster `size` of the picture, stored under `key`; returns the keys the cache
    // drops: the one this replaces, and those of the picture's sizes beyond MAX_SIZES (least recently used first, never one used in `frame` or the
    // frame before), which the cache drops.
    std::vector<std::string> Made(const std::string& picture, RasterSize size, std::string key, std::uint64_t frame);
    // The cache dropped the raster stored under `key` for its own reasons (its byte bound).
    void Dropped(const std::string& picture, RasterSize size);
    // The key of a raster of the picture, or null.
    const std::string* Key(const std::string& picture, RasterSize size) const;
    // Forgets the drawings not drawn for a while.
    void EndFrame(std::uint64_t frame);
    void Clear();

    std::size_t Pictures() const { return pictures.size(); }
    std::size_t Drawings() const { return drawings.size(); }

private:
    struct Raster {
        RasterSize size;
        std::string key;
        std::uint64_t lastFrame = 0;
    };
    struct Drawing {
        std::string picture;
        RasterSize size;
        RasterSize rest;
        std::uint64_t lastFrame = 0;
        std::uint64_t since = 0;   // the first of the frames it has been drawn at `size` in a row
        std::uint64_t before = 0;  // the `since` of the size before (0: none in this run of changes)
    };
    std::unordered_map<std::string, std::vector<Raster>> pictures;
    // By owner: a node draws one picture at a time (another picture starts it afresh).
    std::unordered_map<const void*, Drawing> drawings;
    std::uint64_t warmedFrame = 0;
    bool holdToRest = true;
};

}  // namespace engine::render
