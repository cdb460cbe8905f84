#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/RasterReuse.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

struct SDL_Surface;

namespace engine::render {

// SVG documents rasterised at the exact pixel size they are drawn at, cached by name and size.
// Art "icon_bank" is the asset "art/icon_bank.svg". The cache keeps at most `Limit()` bytes of
// textures, evicting the least recently used ones before a new raster is made and at the end of a
// frame; what the current frame uses stays, so one frame may exceed the bound. A texture reference is valid until that frame ends.
// The requests that name who draws (RasterRequest) follow RasterReuse: while a drawing's size changes
// they may get a cached raster of another size to stretch.
class TextureCache {
public:
    static constexpr std::size_t DEFAULT_LIMIT_BYTES = 48u * 1024u * 1024u;
    // Larger rasters are refused (a runaway scale would otherwise allocate gigabytes).
    static constexpr int MAX_SIDE_PIXELS = 4096;
    static constexpr float MIN_RASTER_SCALE = 0.25f;

    explicit TextureCache(Renderer& renderer) : renderer(renderer) {}

    // The art rasterised at width x height pixels (both at least 1). Throws std::runtime_error naming
    // the art when the name is malformed or the file is missing or not SVG.
    // With rasterScale below 1 the art is rasterised at that fraction of the size and stretched once
    // (smoothly) to it: for large soft pictures such as full-screen backgrounds, where rasterising at
    // the full size costs more than it shows.
    const Texture& Art(const std::string& name, int width, int height, float rasterScale = 1.0f);
    // The art for a drawing (RasterReuse decides the raster; the sizes are clamped as above).
    Raster Art(const std::string& name, const RasterRequest& request, float rasterScale = 1.0f);
    // The art's own size (its root width and height), for keeping its aspect. Throws like Art.
    scene::Vector2 ArtSize(const std::string& name);
    // Names are letters, digits, '_' and '-', so they cannot leave the art folder.
    static bool IsValidArtName(std::string_view name);
    static std::string ArtPath(std::string_view name) { return "art/" + std::string(name) + ".svg"; }
    static bool ArtExists(std::string_view name);

    // A generated SVG document (any root size; it is stretched to the pixel size) rasterised at
    // width x height, cached by its text and size.
    const Texture& Svg(const std::string& document, int width, int height);
    // A generated picture for a drawing: `picture` names it whatever its size (every input of the
    // document but the pixel size), `document` writes it for a pixel size.
    Raster Svg(const std::string& picture, const RasterRequest& request,
               const std::function<std::string(int width, int height)>& document);

    // A picture the caller paints into a transparent bitmap of the raster's size, cached like a
    // generated SVG under `picture` (which names every input of the painting but the pixel size).
    Raster Painted(const std::string& picture, const RasterRequest& request,
                   const std::function<void(const Bitmap& target)>& paint);

    // A white rectangle of width x height pixels (tinted when drawn).
    const Texture& Solid(int width, int height);
    Raster Solid(const RasterRequest& request);

    // The cached texture of an art at that size, or null; does not count as a use.
    const Texture* Peek(const std::string& name, int width, int height) const;

    std::size_t Count() const { return entries.size(); }
    std::size_t Bytes() const { return bytes; }
    std::uint64_t Hits() const { return hits; }
    std::uint64_t Misses() const { return misses; }
    // Draws that stretched a raster of another size.
    std::uint64_t Stretches() const { return stretches; }
    std::size_t Limit() const { return limit; }
    void SetLimit(std::size_t bytesLimit) { limit = bytesLimit; }

    void Evict(std::uint64_t currentFrame);
    void Clear();

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::uint64_t lastFrame = 0;
        std::list<std::string>::iterator order;
        std::string picture;
        RasterSize size;
    };
    using Maker = std::function<SDL_Surface*(int width, int height)>;
    struct ArtSource {
        std::string document;
        scene::Vector2 size;
    };

    const ArtSource& Source(const std::string& name);
    // The raster RasterReuse picks for the request, made with `make` when needed.
    Raster Find(const std::string& picture, RasterRequest request, const Maker& make, const char* what);
    // The SVG document rasterised at width x height (a new surface; throws naming `what`).
    static SDL_Surface* Rasterise(const std::string& document, int width, int height, const char* what);
    // The art rasterised at width x height, through a reduced raster when rasterScale is below 1.
    SDL_Surface* RasteriseArt(const std::string& name, int width, int height, float rasterScale);
    const Texture* Use(const std::string& key);
    const Texture& Keep(std::string key, SDL_Surface* surface, const char* what, const std::string& picture,
                        RasterSize size);
    void Erase(std::unordered_map<std::string, Entry>::iterator it);
    // Evicts what the frame has not used until `incoming` more bytes fit the bound (before a raster is made).
    void MakeRoom(std::size_t incoming);
    void Trim(std::size_t bound, std::uint64_t currentFrame);

    Renderer& renderer;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recent;  // front: most recently used
    std::unordered_map<std::string, ArtSource> sources;
    std::size_t bytes = 0;
    std::size_t limit = DEFAULT_LIMIT_BYTES;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t stretches = 0;
    RasterReuse reuse;
};

}  // namespace engine::render
