// artpreview: rasterises the SVG art through SDL2_image (the renderer the game uses) and either
// writes a labelled contact sheet or checks that every file loads, has a sound root and draws something.
//
//   artpreview [--scale S] [--out FILE.png] [--width PX] [--only TEXT] [--font FILE.ttf] DIR|FILE...
//   artpreview --check DIR|FILE...
//
// The check fails (exit 1, naming the file) when a file does not load, renders fully transparent,
// lacks width/height/viewBox or has a viewBox whose size differs from width/height, uses an element
// the rasteriser ignores, or, for *_tint.svg, draws anything that is not near-white grey.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The command line after parsing. Scale, sheet width, output path and font matter only to the
// contact sheet; the inputs and the name filter apply to both modes.
struct Options {
    bool check = false;
    float scale = 1.0f;
    // A lower bound rather than a fixed width: RunSheet widens the sheet when a single tile would
    // not fit.
    int sheetWidth = 2200;
    std::string out = "artpreview.png";
    // Part of a file name to keep; empty keeps all files.
    std::string only;
    std::string font;
    std::vector<std::string> inputs;
};

// The width and height of the root element. RootSize returns one only when both are positive.
struct SvgSize {
    float width = 0;
    float height = 0;
};

// One drawn file on the sheet. The struct has no destructor and copying it copies the pointers, so
// RunSheet frees both surfaces itself, exactly once. The label stays null when there is no font or
// its text could not be rendered.
struct Tile {
    std::string name;
    SDL_Surface* surface = nullptr;
    SDL_Surface* label = nullptr;
};

constexpr int PAD = 16;
// Space kept free below each row for the file names.
constexpr int LABEL_HEIGHT = 22;
constexpr Uint8 TINT_MIN_CHANNEL = 150;
// Largest gap between the strongest and weakest colour channel that still counts as grey: (240,
// 230, 220) has a gap of 20 and passes, (255, 255, 220) has 35 and does not.
constexpr int TINT_MAX_SPREAD = 24;
// Pixels with this alpha or less count as not drawn.
constexpr Uint8 ALPHA_VISIBLE = 16;

// The entries keep their opening bracket so that a search finds elements and not the same word in
// an attribute or in text.
const char* const FORBIDDEN_TAGS[] = {"<text",    "<use",   "<symbol", "<clipPath", "<mask",         "<filter",
                                      "<pattern", "<image", "<style",  "<tspan",    "<foreignObject"};

// Tried in this order, after the font given on the command line.
const char* const FONT_CANDIDATES[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads a numeric attribute from the text of one tag. The whitespace demanded before the name
// keeps width from matching inside stroke-width. strtof stops at the first character that is not
// part of a number, so "24px" gives 24, while "auto" gives no value.
std::optional<float> Attribute(const std::string& tag, const std::string& name) {
    const std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) {
        return std::nullopt;
    }
    char* end = nullptr;
    const std::string value = m[1].str();
    const float v = std::strtof(value.c_str(), &end);
    if (end == value.c_str()) {
        return std::nullopt;
    }
    return v;
}

// Validates the root element and returns its size, or an error text.
std::optional<SvgSize> RootSize(const std::string& text, std::string& error) {
    const size_t start = text.find("<svg");
    if (start == std::string::npos) {
        error = "no <svg> root";
        return std::nullopt;
    }
    const size_t end = text.find('>', start);
    if (end == std::string::npos) {
        error = "unterminated <svg> tag";
        return std::nullopt;
    }
    // The cut ends before the closing bracket, so attributes of child elements can't be mistaken
    // for those of the root.
    const std::string tag = text.substr(start, end - start);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    if (!width || !height || *width <= 0 || *height <= 0) {
        error = "root lacks positive width and height";
        return std::nullopt;
    }
    // Four numbers separated by spaces or commas. The origin may be negative, the size may not.
    const std::regex viewBoxRe("\\sviewBox\\s*=\\s*\"\\s*([-0-9.]+)[ ,]+([-0-9.]+)[ ,]+([0-9.]+)[ ,]+([0-9.]+)\\s*\"");
    std::smatch m;
    if (!std::regex_search(tag, m, viewBoxRe)) {
        error = "root lacks a viewBox";
        return std::nullopt;
    }
    const float vbWidth = std::strtof(m[3].str().c_str(), nullptr);
    const float vbHeight = std::strtof(m[4].str().c_str(), nullptr);
    // A root of 24 by 24 with the viewBox "0 0 48 48" is rejected here; the tolerance only absorbs
    // rounding in the written decimals.
    if (std::fabs(vbWidth - *width) > 0.01f || std::fabs(vbHeight - *height) > 0.01f) {
        error = "viewBox size differs from width/height";
        return std::nullopt;
    }
    return SvgSize{*width, *height};
}

std::optional<std::string> ForbiddenTag(const std::string& text) {
    for (const char* tag : FORBIDDEN_TAGS) {
        const size_t at = text.find(tag);
        if (at == std::string::npos) {
            continue;
        }
        // The character after the name decides whether it is the whole element name: "<textPath"
        // starts with "<text" but goes on with P, so it is not reported as text. The end of the
        // file counts as a space.
        const char next = at + std::strlen(tag) < text.size() ? text[at + std::strlen(tag)] : ' ';
        if (next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\t') {
            // Drops the bracket, which RunCheck puts back in its message.
            return std::string(tag + 1);
        }
    }
    return std::nullopt;
}

// The rasteriser reads bounding-box gradient coordinates as pixels unless they are percentages,
// and knows no rgba()/hsl() colours: both silently draw the wrong colour.
std::optional<std::string> RasteriserPitfall(const std::string& text) {
    if (text.find("rgba(") != std::string::npos || text.find("hsl(") != std::string::npos) {
        return "uses an rgba()/hsl() colour; write #rrggbb with an opacity attribute";
    }
    const std::regex gradientRe("<(linearGradient|radialGradient)\\b[^>]*>");
    const std::regex coordRe("\\s(x1|y1|x2|y2|cx|cy|r|fx|fy)\\s*=\\s*\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), gradientRe); it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str();
        // In this mode the coordinates are plain lengths in the drawing, so numbers without a
        // percent sign are right.
        if (tag.find("userSpaceOnUse") != std::string::npos) {
            continue;
        }
        for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coordRe); c != std::sregex_iterator(); ++c) {
            const std::string value = (*c)[2].str();
            // "50%" passes and "0.5" is reported. A bare "0" passes because zero means the same
            // either way.
            if (value.empty() || (value.back() != '%' && std::strtof(value.c_str(), nullptr) != 0.0f)) {
                return "gradient coordinate " + (*c)[1].str() + "=\"" + value +
                       "\" is not a percentage (use % or userSpaceOnUse)";
            }
        }
    }
    return std::nullopt;
}

// Draws the SVG text at the given size into a new surface that the caller must free, or returns
// null. The conversion at the end matters to Inspect, which reads bytes in the order red, green,
// blue, alpha; RGBA32 keeps that order in memory on any processor.
SDL_Surface* Rasterise(const std::string& text, int width, int height) {
    // The stream reads straight from the string without copying it, so the text has to live until
    // loading is done.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
    // The loader leaves the stream open, so it is closed here whether or not loading worked.
    SDL_RWclose(rw);
    if (loaded == nullptr) {
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Both flags start at the answer for an empty image. One visible pixel sets the first and one
// unsuitable pixel clears the second, so an image with no mostly opaque pixel still counts as
// neutral.
struct PixelStats {
    bool anyVisible = false;
    bool allNeutralLight = true;
};

PixelStats Inspect(SDL_Surface* surface) {
    PixelStats stats;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by the pitch, which can be larger than four bytes times the width.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            const Uint8* p = row + static_cast<ptrdiff_t>(x) * 4;
            if (p[3] <= ALPHA_VISIBLE) {
                continue;
            }
            stats.anyVisible = true;
            // Edge pixels are blended against transparent black; judge only mostly opaque ones.
            if (p[3] < 200) {
                continue;
            }
            const Uint8 lo = std::min({p[0], p[1], p[2]});
            const Uint8 hi = std::max({p[0], p[1], p[2]});
            // A pixel of (160, 160, 150) passes, since 150 is not below the minimum and the gap is
            // 10. (200, 200, 170) is light enough but fails on its gap of 30.
            if (lo < TINT_MIN_CHANNEL || hi - lo > TINT_MAX_SPREAD) {
                stats.allNeutralLight = false;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return stats;
}

// Turns the arguments into a sorted file list. Folders are searched one level deep and only for
// the .svg extension, while a path that is not a folder is taken as it stands. A mistyped path
// therefore stays in the list and is reported later as unreadable.
std::vector<fs::path> CollectSvgs(const std::vector<std::string>& inputs, const std::string& only) {
    std::vector<fs::path> files;
    for (const auto& input : inputs) {
        const fs::path path(input);
        if (fs::is_directory(path)) {
            // Throws when the folder can't be opened; main turns that into a message and exit code
            // 1.
            for (const auto& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().extension() == ".svg") {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(path);
        }
    }
    // Folder iteration has no defined order, so sorting keeps reports and sheets the same from run
    // to run.
    std::sort(files.begin(), files.end());
    if (!only.empty()) {
        // Compares the file name alone, so a match in the folder part doesn't count. Files named
        // directly are filtered too.
        std::erase_if(files, [&](const fs::path& p) { return p.filename().string().find(only) == std::string::npos; });
    }
    return files;
}

bool IsTint(const fs::path& path) {
    const std::string stem = path.stem().string();
    // The length test comes first because the subtraction would wrap around for a shorter stem.
    // For coin_tint.svg the stem is coin_tint and its last five characters match.
    return stem.size() >= 5 && stem.compare(stem.size() - 5, 5, "_tint") == 0;
}

// Runs the checks on each file from cheap to costly: the text first, then the root element, then
// the drawn pixels. The first problem found ends the chain, so a file gives at most one message.
// The returned value is the exit code.
int RunCheck(const std::vector<fs::path>& files) {
    // An empty list is an error, so a wrong folder or filter can't pass for a successful check.
    if (files.empty()) {
        std::fprintf(stderr, "artpreview: no SVG files found\n");
        return 1;
    }
    int failures = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const auto text = ReadFile(file);
        // Doubles as the verdict: still empty after the chain means that the file passed.
        std::string error;
        std::optional<SvgSize> size;
        if (!text) {
            error = "cannot read";
        } else if (const auto tag = ForbiddenTag(*text)) {
            error = "uses <" + *tag + ">, which the rasteriser does not draw";
        } else if (const auto pitfall = RasteriserPitfall(*text)) {
            error = *pitfall;
        } else if ((size = RootSize(*text, error))) {
            const int w = static_cast<int>(std::lround(size->width));
            const int h = static_cast<int>(std::lround(size->height));
            SDL_Surface* surface = Rasterise(*text, w, h);
            if (surface == nullptr) {
                error = std::string("does not load: ") + IMG_GetError();
            } else {
                const PixelStats stats = Inspect(surface);
                // One pixel of difference is allowed for rounding. The transparency test has to
                // come before the tint test, because an empty image counts as neutral and would
                // pass the latter.
                if (std::abs(surface->w - w) > 1 || std::abs(surface->h - h) > 1) {
                    error = "rasterised at " + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                            " instead of " + std::to_string(w) + "x" + std::to_string(h);
                } else if (!stats.anyVisible) {
                    error = "renders fully transparent";
                } else if (IsTint(file) && !stats.allNeutralLight) {
                    error = "is a tint file but draws coloured or dark pixels";
                }
                SDL_FreeSurface(surface);
            }
        }
        if (!error.empty()) {
            std::fprintf(stderr, "FAIL %s: %s\n", name.c_str(), error.c_str());
            ++failures;
        }
    }
    std::printf("artpreview: %zu files checked, %d failed\n", files.size(), failures);
    return failures == 0 ? 0 : 1;
}

// Paints a two-tone grey board behind a tile so that its transparent parts can be told from drawn
// ones.
void FillChecker(SDL_Surface* sheet, const SDL_Rect& area) {
    constexpr int CELL = 12;
    for (int y = area.y; y < area.y + area.h; y += CELL) {
        for (int x = area.x; x < area.x + area.w; x += CELL) {
            // Counted from the corner of the area, so the pattern starts with a dark cell wherever
            // the tile lies.
            const bool dark = (((x - area.x) / CELL) + ((y - area.y) / CELL)) % 2 == 0;
            // Cells at the right and lower edge are cut to fit: a width of 30 gives cells of 12,
            // 12 and 6.
            SDL_Rect r{x, y, std::min(CELL, area.x + area.w - x), std::min(CELL, area.y + area.h - y)};
            SDL_FillRect(sheet, &r,
                         dark ? SDL_MapRGB(sheet->format, 0x9a, 0x9a, 0xa2)
                              : SDL_MapRGB(sheet->format, 0xb8, 0xb8, 0xc0));
        }
    }
}

// Returns the first font that opens, or null, in which case the sheet is drawn without labels.
// SDL_ttf stays initialised even if no font opened; RunSheet shuts it down.
TTF_Font* OpenLabelFont(const std::string& preferred) {
    if (TTF_Init() != 0) {
        return nullptr;
    }
    std::vector<std::string> fonts;
    if (!preferred.empty()) {
        fonts.push_back(preferred);
    }
    fonts.insert(fonts.end(), std::begin(FONT_CANDIDATES), std::end(FONT_CANDIDATES));
    for (const auto& path : fonts) {
        if (TTF_Font* font = TTF_OpenFont(path.c_str(), 14)) {
            return font;
        }
    }
    return nullptr;
}

// Works in passes: rasterise the files into tiles, find a place for each tile, create the sheet,
// then draw and free the tiles. Placement has to finish first because the sheet's height follows
// from it. A file that can't be drawn is reported and left out, but still makes the exit code 1.
int RunSheet(const Options& options, const std::vector<fs::path>& files) {
    std::vector<Tile> tiles;
    TTF_Font* font = OpenLabelFont(options.font);
    int failures = 0;
    for (const auto& file : files) {
        const auto text = ReadFile(file);
        std::string error;
        const auto size = text ? RootSize(*text, error) : std::nullopt;
        if (!size) {
            std::fprintf(stderr, "FAIL %s: %s\n", file.filename().string().c_str(),
                         text ? error.c_str() : "cannot read");
            ++failures;
            continue;
        }
        // At a small scale the size can round to zero, as 24 * 0.01 = 0.24 does; at least one
        // pixel is kept.
        const int w = std::max(1, static_cast<int>(std::lround(size->width * options.scale)));
        const int h = std::max(1, static_cast<int>(std::lround(size->height * options.scale)));
        SDL_Surface* surface = Rasterise(*text, w, h);
        if (surface == nullptr) {
            std::fprintf(stderr, "FAIL %s: %s\n", file.filename().string().c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        Tile tile{file.filename().string(), surface, nullptr};
        if (font != nullptr) {
            const std::string label = tile.name + " " + std::to_string(surface->w) + "x" + std::to_string(surface->h);
            tile.label = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{0xf0, 0xf0, 0xf0, 0xff});
        }
        // From here the list holds the only pointers to both surfaces, which the drawing loop
        // below frees.
        tiles.push_back(tile);
    }

    // Shelf packing: rows left to right, a new row when the sheet width is reached.
    struct Placed {
        int x, y;
    };
    // Runs parallel to tiles: places[i] is the upper left corner of tiles[i].
    std::vector<Placed> places;
    int x = PAD;
    int y = PAD;
    int rowHeight = 0;
    int sheetWidth = options.sheetWidth;
    for (const auto& tile : tiles) {
        sheetWidth = std::max(sheetWidth, tile.surface->w + 2 * PAD);
    }
    for (const auto& tile : tiles) {
        const int cellWidth = std::max(tile.surface->w, tile.label != nullptr ? tile.label->w : 0);
        // With a sheet of 200 and cells of 80, the first tile sits at 16 and the next would start
        // at 112; 112 + 80 + 16 = 208 is too wide, so it moves to a new row. The second condition
        // keeps the first tile of a row in place however wide it is, since wrapping would only
        // leave an empty row.
        if (x + cellWidth + PAD > sheetWidth && x > PAD) {
            x = PAD;
            y += rowHeight + PAD + LABEL_HEIGHT;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += std::max(tile.surface->w, tile.label != nullptr ? tile.label->w : 0) + PAD;
        rowHeight = std::max(rowHeight, tile.surface->h);
    }
    // The last row needs its padding and label space as well: a single tile 48 high gives 16 + 48
    // + 16 + 22 = 102.
    const int sheetHeight = y + rowHeight + PAD + LABEL_HEIGHT;

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, sheetHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (sheet == nullptr) {
        std::fprintf(stderr, "artpreview: cannot create the sheet: %s\n", SDL_GetError());
        ++failures;
    } else {
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x40, 0x40, 0x48));
    }

    for (size_t i = 0; i < tiles.size(); ++i) {
        // Without a sheet the loop still runs, just to release the surfaces. Freeing a null label
        // does nothing.
        if (sheet == nullptr) {
            SDL_FreeSurface(tiles[i].label);
            SDL_FreeSurface(tiles[i].surface);
            continue;
        }
        SDL_Rect area{places[i].x, places[i].y, tiles[i].surface->w, tiles[i].surface->h};
        FillChecker(sheet, area);
        // With blending on, the board painted just before shows through wherever the tile is
        // transparent.
        SDL_SetSurfaceBlendMode(tiles[i].surface, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(tiles[i].surface, nullptr, sheet, &area);
        if (tiles[i].label != nullptr) {
            // Three pixels below the tile, inside the space that LABEL_HEIGHT keeps free.
            SDL_Rect at{places[i].x, places[i].y + tiles[i].surface->h + 3, tiles[i].label->w, tiles[i].label->h};
            SDL_BlitSurface(tiles[i].label, nullptr, sheet, &at);
            SDL_FreeSurface(tiles[i].label);
        }
        SDL_FreeSurface(tiles[i].surface);
    }
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    // Asked separately from the font, because the library may be running although no font could be
    // opened. The font must be closed before this point.
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }

    // Waits until here so that the tiles, the font and SDL_ttf are released on this path too.
    if (sheet == nullptr) {
        return 1;
    }
    const int saved = IMG_SavePNG(sheet, options.out.c_str());
    SDL_FreeSurface(sheet);
    if (saved != 0) {
        std::fprintf(stderr, "artpreview: cannot write %s: %s\n", options.out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("artpreview: %zu files drawn at %gx into %s\n", tiles.size(), static_cast<double>(options.scale),
                options.out.c_str());
    // The sheet is written even if some files failed, so the exit code is what tells a script
    // about them.
    return failures == 0 ? 0 : 1;
}

// Returns nothing when the arguments make no sense, and Run then prints the usage text.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option in last place has no value, so it fails its own branch, falls through to the
        // test for a leading dash and is rejected.
        const bool hasValue = i + 1 < argc;
        if (arg == "--check") {
            options.check = true;
        } else if (arg == "--scale" && hasValue) {
            options.scale = std::strtof(argv[++i], nullptr);
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--width" && hasValue) {
            options.sheetWidth = std::atoi(argv[++i]);
        } else if (arg == "--only" && hasValue) {
            options.only = argv[++i];
        } else if (arg == "--font" && hasValue) {
            options.font = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else {
            options.inputs.push_back(arg);
        }
    }
    // Text that is not a number reads as 0 and is refused here. Writing the scale test as a
    // negation also refuses NaN, for which every comparison is false.
    if (options.inputs.empty() || !(options.scale > 0.0f) || options.sheetWidth <= 0) {
        return std::nullopt;
    }
    return options;
}

int Run(int argc, char** argv) {
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: artpreview [--scale S] [--out FILE.png] [--width PX] [--only TEXT] [--font FILE] DIR|FILE...\n"
            "       artpreview --check DIR|FILE...\n");
        // Code 2 marks wrong usage, 1 a failed check, sheet or start-up, and 0 success.
        return 2;
    }
    // No subsystem is requested, since surfaces live in memory and need neither a window nor a
    // display.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "artpreview: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const auto files = CollectSvgs(options->inputs, options->only);
    const int result = options->check ? RunCheck(files) : RunSheet(*options, files);
    IMG_Quit();
    SDL_Quit();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // An unreadable folder or file ends the run with its reason, not an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artpreview: %s\n", e.what());
        return 1;
    }
}
