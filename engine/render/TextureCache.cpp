/*
 * Turns SVG art files, generated SVG documents, painted bitmaps and plain white rectangles into
 * textures and keeps them by picture and pixel size. The drawing requests meet in Find, which lets
 * RasterReuse choose the size, looks the key up through Use and, on a miss, makes a surface that
 * Keep uploads. The entries, the recency list and the byte count describe the same set of textures
 * and change together. Trim evicts from the old end of the list and passes over what the current
 * frame has used.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/render/sdl/SdlBitmap.h"

namespace engine::render {

namespace {

// The value is the raw text between the quotes, entities undecoded, so Resized can write it back
// as it was.
struct Attribute {
    std::string name;
    std::string value;
};

// The range from begin up to end is what Resized cuts out and replaces with a rebuilt tag.
struct RootTag {
    std::size_t begin = 0;  // '<' of "<svg"
    std::size_t end = 0;    // just past '>'
    bool selfClosing = false;
    std::vector<Attribute> attributes;
    // The first of several equal names wins. The pointer leads into attributes and holds only
    // while that vector is unchanged.
    const std::string* Find(std::string_view name) const {
        for (auto& a : attributes)
            if (a.name == name) return &a.value;
        return nullptr;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The attributes of the document's <svg> element; false when there is none or it is malformed.
bool ParseRoot(const std::string& document, RootTag& root) {
    std::size_t at = document.find("<svg");
    // Skips elements whose names merely start with "svg", such as "<svgfoo": the name must be
    // followed by white space or '>'.
    while (at != std::string::npos && at + 4 < document.size() && !IsSpace(document[at + 4]) && document[at + 4] != '>')
        at = document.find("<svg", at + 4);
    if (at == std::string::npos) return false;
    root.begin = at;
    std::size_t i = at + 4;
    while (i < document.size()) {
        while (i < document.size() && IsSpace(document[i])) ++i;
        if (i >= document.size()) return false;
        if (document[i] == '>') {
            root.end = i + 1;
            return true;
        }
        if (document[i] == '/' && i + 1 < document.size() && document[i + 1] == '>') {
            root.selfClosing = true;
            root.end = i + 2;
            return true;
        }
        std::size_t nameStart = i;
        while (i < document.size() && !IsSpace(document[i]) && document[i] != '=' && document[i] != '>') ++i;
        std::string name = document.substr(nameStart, i - nameStart);
        while (i < document.size() && IsSpace(document[i])) ++i;
        if (i >= document.size() || document[i] != '=' || name.empty()) return false;
        ++i;
        while (i < document.size() && IsSpace(document[i])) ++i;
        if (i >= document.size() || (document[i] != '"' && document[i] != '\'')) return false;
        char quote = document[i++];
        // The search runs to the matching quote, so a '>' or '/' inside a value does not end the
        // tag.
        std::size_t close = document.find(quote, i);
        if (close == std::string::npos) return false;
        root.attributes.push_back({std::move(name), document.substr(i, close - i)});
        i = close + 1;
    }
    // The document ended before the tag was closed.
    return false;
}

// A length such as "96" or "96px"; 0 when it is not a positive number.
float Length(const std::string* text) {
    // strtof stops at the first character that is not part of the number, which is how a suffix
    // such as "px" is dropped.
    if (!text) return 0.0f;
    char* end = nullptr;
    float value = std::strtof(text->c_str(), &end);
    return end == text->c_str() || value <= 0.0f ? 0.0f : value;
}

// The root's own size: width and height, else the viewBox size.
scene::Vector2 OwnSize(const RootTag& root) {
    float width = Length(root.Find("width")), height = Length(root.Find("height"));
    // Both lengths are needed; with only one of them given, the viewBox decides.
    if (width > 0.0f && height > 0.0f) return {width, height};
    if (const std::string* box = root.Find("viewBox")) {
        std::string text = *box;
        // A viewBox may separate its numbers with commas or spaces, and strtof skips only white
        // space. "0,0,24,32" becomes "0 0 24 32" and gives 24 x 32; fewer than four numbers give
        // no size.
        std::replace(text.begin(), text.end(), ',', ' ');
        const char* p = text.c_str();
        char* end = nullptr;
        float values[4] = {};
        for (float& v : values) {
            v = std::strtof(p, &end);
            if (end == p) return {0.0f, 0.0f};
            p = end;
        }
        if (values[2] > 0.0f && values[3] > 0.0f) return {values[2], values[3]};
    }
    return {0.0f, 0.0f};
}

// The document with its root set to width x height pixels, stretched (no aspect kept), or empty on failure.
std::string Resized(const std::string& document, int width, int height) {
    RootTag root;
    if (!ParseRoot(document, root)) return {};
    scene::Vector2 own = OwnSize(root);
    if (own.x <= 0.0f || own.y <= 0.0f) return {};
    std::string tag = "<svg";
    for (auto& a : root.attributes) {
        // These three are written anew below; copying them as well would put duplicate attributes
        // on the root.
        if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
        tag += " " + a.name + "=\"" + a.value + "\"";
    }
    // Without a viewBox, a new width and height would change the canvas but not scale the drawing.
    // A root of 96 x 48 resized to 192 x 96 gets a viewBox of 96 by 48 units, so its content
    // doubles.
    if (!root.Find("viewBox")) tag += " viewBox=\"0 0 " + std::to_string(own.x) + " " + std::to_string(own.y) + "\"";
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    tag += root.selfClosing ? "/>" : ">";
    return document.substr(0, root.begin) + tag + document.substr(root.end);
}

// The part of a cache key that tells sizes of one picture apart: 32 x 16 gives "@32x16".
std::string SizeKey(int width, int height) {
    std::string key(1, '@');
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    return key;
}

}  // namespace

// The name goes into a file path, so dots and slashes are refused. Refusing '@', '#' and '<' also
// keeps art names distinct from the size suffixes and the prefixes used in cache keys.
bool TextureCache::IsValidArtName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool TextureCache::ArtExists(std::string_view name) {
    return IsValidArtName(name) && platform::Assets::Exists(ArtPath(name));
}

// Reads and parses an art once and answers from sources afterwards. A failure throws before
// anything is stored, so a later call tries the file again.
const TextureCache::ArtSource& TextureCache::Source(const std::string& name) {
    if (auto it = sources.find(name); it != sources.end()) return it->second;
    if (!IsValidArtName(name))
        throw std::runtime_error("art name \"" + name + "\" is invalid (letters, digits, '_' and '-' only)");
    auto text = platform::Assets::Read(ArtPath(name));
    if (!text) throw std::runtime_error("art \"" + name + "\" not found: " + platform::Assets::FullPath(ArtPath(name)));
    RootTag root;
    scene::Vector2 size;
    if (ParseRoot(*text, root)) size = OwnSize(root);
    if (size.x <= 0.0f || size.y <= 0.0f)
        throw std::runtime_error("art \"" + name + "\" is not an SVG document with a size: " + ArtPath(name));
    return sources.emplace(name, ArtSource{std::move(*text), size}).first->second;
}

scene::Vector2 TextureCache::ArtSize(const std::string& name) { return Source(name).size; }

// Null on a miss, with nothing changed; counting the miss is left to the caller. A hit also stamps
// the current frame, which shields the entry from Trim until the frame number moves on.
const Texture* TextureCache::Use(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    ++hits;
    it->second.lastFrame = renderer.FrameNumber();
    // splice moves the list node without copying it, so the iterator stored in the entry stays
    // valid.
    recent.splice(recent.begin(), recent, it->second.order);
    return it->second.texture.get();
}

namespace {

// A width or height of zero or less becomes 1, so a surface always has pixels.
RasterSize Clamped(RasterSize size) {
    return {std::clamp(size.width, 1, TextureCache::MAX_SIDE_PIXELS),
            std::clamp(size.height, 1, TextureCache::MAX_SIDE_PIXELS)};
}

// The picture of an art: its name, and the reduction when it is rasterised smaller.
std::string ArtPicture(const std::string& name, float rasterScale) {
    return rasterScale >= 1.0f ? name : name + "@" + std::to_string(rasterScale);
}

}  // namespace

// The texture in the result is never null, because Keep throws when making or uploading fails.
// Sizes are clamped first so that the choice, the key and the stretch count all work with the same
// values.
Raster TextureCache::Find(const std::string& picture, RasterRequest request, const Maker& make, const char* what) {
    request.wanted = Clamped(request.wanted);
    request.rest = Clamped(request.rest);
    const std::uint64_t frame = renderer.FrameNumber();
    reuse.SetHoldToRest(renderer.StretchesCheaply());
    RasterReuse::Choice choice = reuse.Choose(picture, request, frame);
    std::string key = picture + SizeKey(choice.size.width, choice.size.height);
    const Texture* texture = Use(key);
    if (!texture) {
        ++misses;
        // Room is made before the surface exists, at four bytes per pixel: 256 x 128 asks for
        // 131072 bytes.
        MakeRoom(static_cast<std::size_t>(choice.size.Area()) * 4u);
        texture = &Keep(key, make(choice.size.width, choice.size.height), what, picture, choice.size);
        // Made answers with the keys this raster replaces. Each is looked up first, since a key
        // without an entry must not reach Erase.
        for (const std::string& dropped : reuse.Made(picture, choice.size, key, frame))
            if (auto it = entries.find(dropped); it != entries.end()) Erase(it);
    }
    // A second size to have ready besides the one drawn now; a zero side means there is none.
    // Making room for it cannot evict the texture chosen above, which already carries the current
    // frame's stamp.
    if (choice.warm.width > 0 && choice.warm.height > 0) {
        std::string warmKey = picture + SizeKey(choice.warm.width, choice.warm.height);
        if (!Use(warmKey)) {
            ++misses;
            MakeRoom(static_cast<std::size_t>(choice.warm.Area()) * 4u);
            Keep(warmKey, make(choice.warm.width, choice.warm.height), what, picture, choice.warm);
            for (const std::string& dropped : reuse.Made(picture, choice.warm, warmKey, frame))
                if (auto it = entries.find(dropped); it != entries.end()) Erase(it);
        }
    }
    // The result carries the wanted size, not the texture's, so a raster of another size is
    // stretched when drawn.
    if (!(choice.size == request.wanted)) ++stretches;
    return {texture, request.wanted.width, request.wanted.height};
}

// Below full scale the art is rasterised small and enlarged: 100 x 60 at 0.5 is drawn at 50 x 30,
// then stretched to 100 x 60. The texture therefore takes as much memory as a full one. The caller
// owns the surface; null means the enlarged one could not be made.
SDL_Surface* TextureCache::RasteriseArt(const std::string& name, int width, int height, float rasterScale) {
    const ArtSource& source = Source(name);
    if (rasterScale >= 1.0f) return Rasterise(source.document, width, height, name.c_str());
    int smallWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * rasterScale)));
    int smallHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * rasterScale)));
    SDL_Surface* small = Rasterise(source.document, smallWidth, smallHeight, name.c_str());
    // small is never null here, as Rasterise throws instead. The stretch needs both surfaces in
    // the same pixel format, so the format is taken over from it.
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, small->format->format);
    if (full && SDL_SoftStretchLinear(small, nullptr, full, nullptr) != 0) {
        SDL_FreeSurface(full);
        full = nullptr;
    }
    SDL_FreeSurface(small);
    return full;
}

const Texture& TextureCache::Art(const std::string& name, int width, int height, float rasterScale) {
    // No owner, and the same size wanted and at rest. The reference lasts only as long as the
    // cache entry.
    return *Art(name, RasterRequest{nullptr, {width, height}, {width, height}}, rasterScale).texture;
}

Raster TextureCache::Art(const std::string& name, const RasterRequest& request, float rasterScale) {
    // Clamped before the picture name is built, so all scales from 1 up share the plain name's
    // entries.
    rasterScale = std::clamp(rasterScale, MIN_RASTER_SCALE, 1.0f);
    Source(name);  // a missing or malformed art throws before anything is kept
    return Find(
        ArtPicture(name, rasterScale), request,
        [&](int width, int height) { return RasteriseArt(name, width, height, rasterScale); }, name.c_str());
}

const Texture& TextureCache::Svg(const std::string& document, int width, int height) {
    // The whole document serves as the picture's name, so equal documents share a texture. The
    // callback ignores the size because Rasterise rewrites the root to it.
    return *Svg("<>" + document, RasterRequest{nullptr, {width, height}, {width, height}}, [&document](int, int) {
                return document;
            }).texture;
}

Raster TextureCache::Svg(const std::string& picture, const RasterRequest& request,
                         const std::function<std::string(int width, int height)>& document) {
    // The document callback runs only when a raster is missing, possibly twice if a warm size is
    // due. Its result still needs a root with a size of its own, which Resized scales from.
    return Find(
        picture, request,
        [&](int width, int height) { return Rasterise(document(width, height), width, height, "generated SVG"); },
        "generated SVG");
}

Raster TextureCache::Painted(const std::string& picture, const RasterRequest& request,
                             const std::function<void(const Bitmap& target)>& paint) {
    return Find(
        "#painted" + picture, request,
        [&](int width, int height) {
            // Created cleared to transparent.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                // The view writes straight into the surface's pixels, row by row at its pitch. The
                // surface is given away afterwards, so paint must not hold on to the view.
                const Bitmap view(surface->w, surface->h, surface->pitch, static_cast<std::uint32_t*>(surface->pixels),
                                  nullptr);
                paint(view);
            }
            return surface;
        },
        "painted picture");
}

const Texture& TextureCache::Solid(int width, int height) {
    return *Solid(RasterRequest{nullptr, {width, height}, {width, height}}).texture;
}

Raster TextureCache::Solid(const RasterRequest& request) {
    // One picture name covers every rectangle; being a single colour, a raster of another size
    // looks the same when stretched.
    return Find(
        "#solid", request,
        [](int width, int height) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) SDL_FillRect(surface, nullptr, 0xFFFFFFFFu);
            return surface;
        },
        "plain rectangle");
}

SDL_Surface* TextureCache::Rasterise(const std::string& document, int width, int height, const char* what) {
    std::string sized = Resized(document, width, height);
    if (sized.empty()) throw std::runtime_error(std::string("SVG without a usable <svg> root: ") + what);
    // The stream reads from sized without copying it, so the string must outlive the stream.
    // Loading does not close the stream, hence the explicit close below.
    SDL_RWops* stream = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* surface = stream ? IMG_LoadSVG_RW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    if (!surface) throw std::runtime_error(std::string("SVG rasterisation failed for ") + what + ": " + SDL_GetError());
    return surface;
}

// Uploads the surface (the renderer takes it over) and keeps the texture under the key.
const Texture& TextureCache::Keep(std::string key, SDL_Surface* surface, const char* what, const std::string& picture,
                                  RasterSize size) {
    // Makers report a failed allocation by returning null, and it becomes an exception here. Both
    // checks come before any bookkeeping, so a throw leaves the list, the entries and the byte
    // count alone.
    if (!surface) throw std::runtime_error(std::string("out of memory for ") + what + ": " + SDL_GetError());
    std::unique_ptr<Texture> texture = renderer.AdoptTexture(sdl::BitmapFromSurface(surface));
    if (!texture) throw std::runtime_error(std::string("texture upload failed for ") + what + ": " + SDL_GetError());
    bytes += texture->Bytes();
    // The key is copied here because it is moved into the map below. It must not be in the map
    // yet, or the list would gain a node without an entry; Find calls this only after Use has
    // missed.
    recent.push_front(key);
    Entry entry{std::move(texture), renderer.FrameNumber(), recent.begin(), picture, size};
    return *entries.emplace(std::move(key), std::move(entry)).first->second.texture;
}

// Does not tell RasterReuse: Trim reports the drop itself, and Find erases keys that RasterReuse
// named.
void TextureCache::Erase(std::unordered_map<std::string, Entry>::iterator it) {
    bytes -= it->second.texture->Bytes();
    recent.erase(it->second.order);
    entries.erase(it);
}

// Looks without touching: no hit is counted and neither frame stamp nor recency changes. The size
// is not clamped, so it has to be the stored one.
const Texture* TextureCache::Peek(const std::string& name, int width, int height) const {
    auto it = entries.find(name + SizeKey(width, height));
    return it == entries.end() ? nullptr : it->second.texture.get();
}

void TextureCache::Evict(std::uint64_t currentFrame) {
    reuse.EndFrame(currentFrame);
    Trim(limit, currentFrame);
}

void TextureCache::MakeRoom(std::size_t incoming) {
    // A texture larger than the whole limit gives a bound of 0 instead of wrapping around below
    // zero.
    Trim(limit > incoming ? limit - incoming : 0, renderer.FrameNumber());
}

// From the least recently used on, skipping whatever the current frame uses.
void TextureCache::Trim(std::size_t bound, std::uint64_t currentFrame) {
    auto at = recent.end();
    // Can end above the bound when everything left was used this frame.
    while (bytes > bound && at != recent.begin()) {
        --at;
        auto it = entries.find(*at);
        if (it->second.lastFrame >= currentFrame) continue;
        // With A, B, C in the list and C the oldest, at steps from C back to the end, C is erased,
        // and the next round moves on to B.
        ++at;  // Erase removes the element before it
        // Must come before Erase, which destroys the entry these values are read from.
        reuse.Dropped(it->second.picture, it->second.size);
        Erase(it);
    }
}

// Textures handed out earlier are destroyed. The art documents in sources stay, so they need no
// second read, and the hit and miss counts go on.
void TextureCache::Clear() {
    entries.clear();
    recent.clear();
    reuse.Clear();
    bytes = 0;
}

}  // namespace engine::render
