/*
 * Loads font files into memory once and opens them at the pixel sizes asked for. Get serves the
 * main faces and throws when one cannot be had, while Fallback returns null so that FaceFor can
 * move on to the next face. Both go through OpenAt, which keeps a bounded set of open fonts, with
 * the map finding them and the list ordering them by last use. Open fonts read from the stored
 * bytes, so those must stay in place while the fonts are open.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Assets.h"
#include "engine/platform/FileSystem.h"

namespace engine::render {

namespace {
// Gives 0 and 1 for Body, 2 and 3 for Display, the bold one second. The name and path tables
// follow this order, and fallback faces take the slots from 4 up.
int Slot(FontFace face, bool bold) { return (face == FontFace::Display ? 2 : 0) + (bold ? 1 : 0); }
const char* Package(FontFace face) { return face == FontFace::Display ? "fonts-comfortaa" : "fonts-roboto-unhinted"; }

// A font file of the system's, or nothing when it is missing or unreadable.
std::string ReadFontFile(const char* path) {
    // A failed read becomes an empty string, which the callers take as no font.
    auto bytes = platform::FileSystem::ReadFile(path, platform::Assets::MAX_ASSET_BYTES);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}
}  // namespace

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts are closed before TTF_Quit, and before the members holding their bytes are destroyed.
    for (auto& [key, entry] : open) TTF_CloseFont(entry.font);
    open.clear();
    TTF_Quit();
}

const char* FontLibrary::FileName(FontFace face, bool bold) {
    static const char* const names[] = {"Roboto-Regular.ttf", "Roboto-Bold.ttf", "Comfortaa-Regular.ttf",
                                        "Comfortaa-Bold.ttf"};
    return names[Slot(face, bold)];
}

const char* FontLibrary::DebianPath(FontFace face, bool bold) {
    static const char* const paths[] = {
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    };
    return paths[Slot(face, bold)];
}

const std::string& FontLibrary::Data(FontFace face, bool bold) {
    std::string& bytes = data[static_cast<std::size_t>(Slot(face, bold))];
    if (!bytes.empty()) return bytes;
    std::string packed = std::string("fonts/") + FileName(face, bold);
    if (auto asset = platform::Assets::Read(packed)) {
        bytes = std::move(*asset);
    } else {
        bytes = ReadFontFile(DebianPath(face, bold));
    }
    if (bytes.empty())
        throw std::runtime_error(std::string("font file missing: ") + DebianPath(face, bold) +
                                 " (install the Debian package " + Package(face) + ")");
    return bytes;
}

_TTF_Font& FontLibrary::Get(FontFace face, bool bold, int pixelSize) {
    // Clamping comes before the lookup, so sizes 0 and 1 share one open font.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const std::string& bytes = Data(face, bold);
    TTF_Font* font = OpenAt(Slot(face, bold), bytes, pixelSize);
    if (!font)
        throw std::runtime_error(std::string("font file unreadable: ") + DebianPath(face, bold) + ": " +
                                 TTF_GetError());
    return *font;
}

const char* FontLibrary::FallbackPath(int index) {
    static const char* const paths[FALLBACK_COUNT] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    };
    return index >= 0 && index < FALLBACK_COUNT ? paths[index] : nullptr;
}

_TTF_Font* FontLibrary::Fallback(int index, int pixelSize) {
    if (index < 0 || index >= FALLBACK_COUNT) return nullptr;
    auto slot = static_cast<std::size_t>(index);
    if (!fallbackRead[slot]) {
        // Marked before the outcome is known, so a missing file is looked for on disk once and not
        // for each character.
        fallbackRead[slot] = true;
        fallbackData[slot] = ReadFontFile(FallbackPath(index));
    }
    if (fallbackData[slot].empty()) return nullptr;
    TTF_Font* font = OpenAt(4 + index, fallbackData[slot], std::clamp(pixelSize, 1, MAX_PIXEL_SIZE));
    if (!font) fallbackData[slot].clear();  // unreadable: not tried again
    return font;
}

int FontLibrary::FaceFor(_TTF_Font& main, char32_t codePoint, int pixelSize) {
    // ASCII stays with the main face without a glyph lookup, so ordinary text does not load the
    // fallback files.
    if (codePoint < 0x80 || TTF_GlyphIsProvided32(&main, static_cast<Uint32>(codePoint))) return -1;
    for (int i = 0; i < FALLBACK_COUNT; ++i) {
        TTF_Font* font = Fallback(i, pixelSize);
        if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint))) return i;
    }
    return -1;
}

_TTF_Font* FontLibrary::OpenAt(int slot, const std::string& bytes, int pixelSize) {
    Key key{slot, false, pixelSize};
    if (auto it = open.find(key); it != open.end()) {
        // Splicing moves the list node itself, so the iterator stored in the map entry stays
        // valid.
        recent.splice(recent.begin(), recent, it->second.order);
        return it->second.font;
    }
    // The stream points into the bytes without copying them.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Room is made only after the new font has opened, so a failure closes nothing. With 48 open,
    // the least recently used is closed, which ends the life of pointers to it: callers should
    // fetch a font again through Get or Fallback, not keep it.
    if (static_cast<int>(open.size()) >= MAX_OPEN_FONTS) {
        auto last = open.find(recent.back());
        TTF_CloseFont(last->second.font);
        open.erase(last);
        recent.pop_back();
    }
    // The key goes into the list first because the map entry stores its position there; eviction
    // relies on both holding the same keys.
    recent.push_front(key);
    open.emplace(key, Open{font, recent.begin()});
    return font;
}

}  // namespace engine::render
