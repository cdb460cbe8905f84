#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/FontLibrary.h"
#include "engine/render/RasterReuse.h"
#include "engine/render/Renderer.h"

namespace engine::render {

enum class TextAlign { Left, Center, Right };

// How a text is laid out: face, pixels per em, the width to wrap at (0: only "\n" breaks lines)
// and how lines align within the block.
struct TextStyle {
    FontFace face = FontFace::Body;
    bool bold = false;
    int pixelSize = 16;
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
};

// The size of a laid-out text in pixels.
struct TextMetrics {
    int width = 0;
    int height = 0;
    int lines = 0;
};

// A rasterised text: white glyphs on transparency (tinted when drawn). The texture is the block
// plus `padding` pixels on every side for glyphs that reach beyond their advance.
struct TextBlock {
    std::unique_ptr<Texture> texture;
    TextMetrics metrics;
    int padding = 0;
};

// A block for a drawing and the factor it is drawn at (1, or the stretch of a block of another size).
struct TextRaster {
    const TextBlock* block = nullptr;
    float scale = 1.0f;
};

// Lays out and rasterises texts at their exact pixel size, cached by text and style. Markup:
// "<b>" and "</b>" switch to the bold face and back, "\n" breaks the line; lines wrap at spaces,
// a word wider than the wrap width breaks between letters. Bounded and evicted like TextureCache;
// the requests that name who draws follow RasterReuse, as the texture cache's do.
class TextCache {
public:
    static constexpr std::size_t DEFAULT_LIMIT_BYTES = 16u * 1024u * 1024u;
    static constexpr int MAX_SIDE_PIXELS = 4096;
    static constexpr std::size_t MAX_ENTRIES = 4096;

    explicit TextCache(Renderer& renderer) : renderer(renderer) {}

    // The block of a non-empty text; its texture is null when the text has no visible glyphs.
    const TextBlock& Get(const std::string& text, const TextStyle& style);
    // The block for a drawing by `owner` (RasterReuse): `picture` names the text whatever its pixel
    // size, `rest` is the style it would have with the scales at rest, `heading` as RasterRequest has it. A
    // block of another pixel size comes with its stretch (its wrap width is the style's in proportion).
    TextRaster Get(const std::string& picture, const std::string& text, const TextStyle& style, const TextStyle& rest,
                   const void* owner, bool heading = false);
    // Layout only, no pixels. The answers are kept (up to MAX_MEASURED, then forgotten all at once): a text
    // fitted to a box that scales measures the same sizes frame after frame.
    TextMetrics Measure(const std::string& text, const TextStyle& style);
    static constexpr std::size_t MAX_MEASURED = 2048;
    std::size_t Measured() const { return measured.size(); }

    FontLibrary& Fonts() { return fonts; }

    std::size_t Count() const { return entries.size(); }
    std::size_t Bytes() const { return bytes; }
    std::uint64_t Hits() const { return hits; }
    std::uint64_t Misses() const { return misses; }
    std::uint64_t Stretches() const { return stretches; }
    std::size_t Limit() const { return limit; }
    void SetLimit(std::size_t bytesLimit) { limit = bytesLimit; }
    void Evict(std::uint64_t currentFrame);
    void Clear();

private:
    struct Entry {
        TextBlock block;
        std::uint64_t lastFrame = 0;
        std::list<std::string>::iterator order;
        std::string picture;
        int pixelSize = 0;
    };

    Entry* Use(const std::string& key);
    Entry& Make(std::string key, const std::string& text, const TextStyle& style);
    void Erase(std::unordered_map<std::string, Entry>::iterator it);
    // Evicts what the current frame has not used until the bytes are within `bound`.
    void Trim(std::size_t bound, std::uint64_t currentFrame);

    Renderer& renderer;
    FontLibrary fonts;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, TextMetrics> measured;
    std::list<std::string> recent;
    std::size_t bytes = 0;
    std::size_t limit = DEFAULT_LIMIT_BYTES;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t stretches = 0;
    RasterReuse reuse;
    // The layout Measure made last and its key: the block made next is often of that text and style.
    std::string lastLayoutKey;
    std::shared_ptr<void> lastLayout;
};

}  // namespace engine::render
