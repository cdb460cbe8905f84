#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

struct SDL_Surface;

namespace engine::render {

// SVG documents rasterised at the exact pixel size they are drawn at, cached by name and size.
// Art "icon_bank" is the asset "art/icon_bank.svg". The cache keeps at most `Limit()` bytes of
// textures, evicting the least recently used ones at the end of a frame; what the current frame
// uses stays, so one frame may exceed the bound. A texture reference is valid until that frame ends.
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
    // The art's own size (its root width and height), for keeping its aspect. Throws like Art.
    scene::Vector2 ArtSize(const std::string& name);
    // Names are letters, digits, '_' and '-', so they cannot leave the art folder.
    static bool IsValidArtName(std::string_view name);
    static std::string ArtPath(std::string_view name) { return "art/" + std::string(name) + ".svg"; }
    static bool ArtExists(std::string_view name);

    // A generated SVG document (any root size; it is stretched to the pixel size) rasterised at
    // width x height, cached by its text and size.
    const Texture& Svg(const std::string& document, int width, int height);

    // A white rectangle of width x height pixels (tinted when drawn).
    const Texture& Solid(int width, int height);

    // The cached texture of an art at that size, or null; does not count as a use.
    const Texture* Peek(const std::string& name, int width, int height) const;

    std::size_t Count() const { return entries.size(); }
    std::size_t Bytes() const { return bytes; }
    std::uint64_t Hits() const { return hits; }
    std::uint64_t Misses() const { return misses; }
    std::size_t Limit() const { return limit; }
    void SetLimit(std::size_t bytesLimit) { limit = bytesLimit; }

    void Evict(std::uint64_t currentFrame);
    void Clear();

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::uint64_t lastFrame = 0;
        std::list<std::string>::iterator order;
    };
    struct ArtSource {
        std::string document;
        scene::Vector2 size;
    };

    const ArtSource& Source(const std::string& name);
    const Texture& Get(std::string key, const std::string& document, int width, int height, const char* what);
    // The SVG document rasterised at width x height (a new surface; throws naming `what`).
    static SDL_Surface* Rasterise(const std::string& document, int width, int height, const char* what);
    const Texture* Use(const std::string& key);
    const Texture& Keep(std::string key, SDL_Surface* surface, const char* what);

    Renderer& renderer;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recent;  // front: most recently used
    std::unordered_map<std::string, ArtSource> sources;
    std::size_t bytes = 0;
    std::size_t limit = DEFAULT_LIMIT_BYTES;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

}  // namespace engine::render
