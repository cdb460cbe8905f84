#pragma once

#include <array>
#include <list>
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace engine::render {

enum class FontFace { Body, Display };

// The product's typefaces, opened at exact pixel sizes: Roboto for body text and Comfortaa for
// titles, each regular and bold. Files come from the asset folder "fonts/" when present (packed
// builds), else from the fixed Debian paths of fonts-roboto-unhinted and fonts-comfortaa.
// Characters those faces lack (symbols, emoji, CJK) are drawn from fallback faces, in order, each
// used when its file is there: DejaVu Sans (fonts-dejavu-core), Droid Sans Fallback
// (fonts-droid-fallback) and Symbola (fonts-symbola).
class FontLibrary {
public:
    static constexpr int MAX_OPEN_FONTS = 48;
    static constexpr int FALLBACK_COUNT = 3;
    static constexpr int MAX_PIXEL_SIZE = 1024;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at `pixelSize` pixels per em (clamped to 1..MAX_PIXEL_SIZE). Throws std::runtime_error
    // naming the file and its Debian package when the font is missing or unreadable.
    _TTF_Font& Get(FontFace face, bool bold, int pixelSize);

    // The fallback face `index` (0..FALLBACK_COUNT-1) at `pixelSize`, or null when its file is missing.
    _TTF_Font* Fallback(int index, int pixelSize);
    // The face that draws the code point: -1 for the main face, else the first fallback that has it
    // (-1 again when none has it: the main face shows its missing-glyph box).
    int FaceFor(_TTF_Font& main, char32_t codePoint, int pixelSize);
    static const char* FallbackPath(int index);

    // Where the file of a face is looked for on Debian.
    static const char* DebianPath(FontFace face, bool bold);
    static const char* FileName(FontFace face, bool bold);

private:
    using Key = std::tuple<int, bool, int>;
    struct Open {
        _TTF_Font* font = nullptr;
        std::list<Key>::iterator order;
    };
    const std::string& Data(FontFace face, bool bold);
    _TTF_Font* OpenAt(int slot, const std::string& bytes, int pixelSize);

    std::array<std::string, 4> data;  // file bytes, loaded once; open fonts read from them
    std::array<std::string, FALLBACK_COUNT> fallbackData;
    std::array<bool, FALLBACK_COUNT> fallbackRead{};
    std::map<Key, Open> open;
    std::list<Key> recent;  // front: most recently used
};

}  // namespace engine::render
