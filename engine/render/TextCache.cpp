/*
 * Turns styled text into white glyph textures and keeps them for reuse under a byte and an entry
 * limit. A request becomes a key; Use finds a kept entry, and on a miss Make lays the text out,
 * draws it run by run into one surface and uploads that. Measure runs the same layout and leaves
 * it behind, so a Make for the same text right after it can take it over. The Get that names a
 * picture first asks RasterReuse which size to use, and may return a raster to be stretched.
 * `entries`, `recent` and `bytes` describe one set of rasters and must change together, and Trim
 * drops the least recently used ones but spares those used in the current frame.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/sdl/SdlBitmap.h"

namespace engine::render {

namespace {

// One character of the text (its UTF-8 bytes), whether it is bold, and the fallback face that draws
// it (-1: the style's own face).
struct Cell {
    std::string bytes;
    bool bold = false;
    bool space = false;
    int face = -1;
};

// A half-open range of indices into the layout's cells. The advances are filled in once trailing
// spaces are cut off, so they match the runs that are drawn.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    int width = 0;
    std::vector<int> advances;  // of its runs of one face, in order
};

struct Layout {
    std::vector<Cell> cells;
    std::vector<Line> lines;
    TextMetrics metrics;
};

std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // stray byte: kept alone, SDL_ttf shows it as unknown
}

// Splits the text into cells, applying <b> marks; "\n" becomes a cell of its own.
std::vector<Cell> Cells(const std::string& text, bool bold) {
    std::vector<Cell> cells;
    bool inBold = false;
    for (std::size_t i = 0; i < text.size();) {
        // The marks switch a flag and do not nest: one closing mark ends bold however many were
        // opened. In a bold style the marks change nothing.
        if (text.compare(i, 3, "<b>") == 0) {
            inBold = true;
            i += 3;
            continue;
        }
        if (text.compare(i, 4, "</b>") == 0) {
            inBold = false;
            i += 4;
            continue;
        }
        // A sequence cut off by the end of the text is shortened to the bytes that are there.
        std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        Cell cell{text.substr(i, n), bold || inBold, text[i] == ' ' || text[i] == '\t'};
        cells.push_back(std::move(cell));
        i += n;
    }
    return cells;
}

// The code point of one cell's bytes (0xFFFD when they are not UTF-8).
char32_t CodePoint(const std::string& bytes) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t n = bytes.size();
    if (n == 1) return lead < 0x80 ? lead : 0xFFFD;
    // The mask keeps the lead byte's payload bits: five for two bytes, four for three, three for
    // four. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t code = lead & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        auto next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

// Joiners, variation selectors and tags: invisible, dropped when the face drawing them lacks them.
bool Ignorable(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

bool SameRun(const Cell& a, const Cell& b) { return a.bold == b.bold && a.face == b.face; }

// Lays out one text in one style. It keeps references to the style and the font library, so both
// must outlive it.
class Layouter {
public:
    Layouter(FontLibrary& fonts, const TextStyle& style)
        : style(style),
          fonts(fonts),
          regular(fonts.Get(style.face, false, style.pixelSize)),
          bold(fonts.Get(style.face, true, style.pixelSize)) {}

    TTF_Font& Font(bool isBold) const { return isBold ? bold : regular; }
    TTF_Font& Font(const Cell& cell) const {
        // When the fallback face cannot be had at this size, the character is drawn with the
        // style's own face.
        if (cell.face >= 0)
            if (TTF_Font* fallback = fonts.Fallback(cell.face, style.pixelSize)) return *fallback;
        return Font(cell.bold);
    }

    // Advance width of cells [begin, end), measured run by run of the same face (each run's in `advances`).
    int Width(const std::vector<Cell>& cells, std::size_t begin, std::size_t end,
              std::vector<int>* advances = nullptr) const {
        int total = 0;
        std::string run;
        for (std::size_t i = begin; i < end; ++i) {
            run += cells[i].bytes;
            // Whole runs are measured, not single characters, so the result includes any kerning
            // within a run. A run ends where the weight or the face changes.
            if (i + 1 == end || !SameRun(cells[i + 1], cells[i])) {
                int w = 0, h = 0;
                if (TTF_SizeUTF8(&Font(cells[i]), run.c_str(), &w, &h) == 0) total += w;
                // One entry is pushed for each run even if measuring failed, which keeps the list
                // in step with the runs Make counts.
                if (advances) advances->push_back(w);
                run.clear();
            }
        }
        return total;
    }

    // Gives each character the face that has it; invisible marks follow the character before them.
    std::vector<Cell> WithFaces(std::vector<Cell> cells) const {
        std::vector<Cell> kept;
        kept.reserve(cells.size());
        for (auto& cell : cells) {
            char32_t code = CodePoint(cell.bytes);
            if (Ignorable(code)) {
                // Taking the face of the character before it keeps a joiner in the same run, where
                // the font can combine its neighbours. At the start of the text it gets the
                // style's own face.
                int face = kept.empty() ? -1 : kept.back().face;
                cell.face = face;
                if (!TTF_GlyphIsProvided32(&Font(cell), static_cast<Uint32>(code))) continue;
                kept.push_back(std::move(cell));
                continue;
            }
            cell.face = fonts.FaceFor(Font(cell.bold), code, style.pixelSize);
            kept.push_back(std::move(cell));
        }
        return kept;
    }

    Layout Run(const std::string& text) const {
        Layout layout;
        layout.cells = WithFaces(Cells(text, style.bold));
        const auto& cells = layout.cells;
        int wrap = style.wrapWidth;
        std::size_t paragraph = 0;
        // The test is <= so that an empty text still gives one line, and "a" followed by a newline
        // gives two, the second of them empty.
        while (paragraph <= cells.size()) {
            std::size_t end = paragraph;
            while (end < cells.size() && cells[end].bytes != "\n") ++end;
            BreakParagraph(cells, paragraph, end, wrap, layout.lines);
            paragraph = end + 1;
        }
        for (auto& line : layout.lines) {
            while (line.end > line.begin && cells[line.end - 1].space) --line.end;
            // Measured after the trailing spaces are gone, so they neither widen the block nor
            // shift centred and right-aligned lines.
            line.width = Width(cells, line.begin, line.end, &line.advances);
            layout.metrics.width = std::max(layout.metrics.width, line.width);
        }
        layout.metrics.lines = static_cast<int>(layout.lines.size());
        // Three lines with a skip of 20 and a font height of 24 make 2 * 20 + 24 = 64. The regular
        // face sets the height, even for bold or fallback runs.
        layout.metrics.height = (layout.metrics.lines - 1) * TTF_FontLineSkip(&regular) + TTF_FontHeight(&regular);
        return layout;
    }

    int LineSkip() const { return TTF_FontLineSkip(&regular); }
    int Ascent(bool isBold) const { return TTF_FontAscent(&Font(isBold)); }

private:
    // Greedy breaking at spaces; leading spaces of a paragraph stay, those at a wrap are dropped.
    void BreakParagraph(const std::vector<Cell>& cells, std::size_t begin, std::size_t end, int wrap,
                        std::vector<Line>& lines) const {
        // `lineEnd` is the end of the last word that fitted and `i` is where the scan goes on.
        // Each round takes the spaces up to j and the word up to k.
        std::size_t lineStart = begin, lineEnd = begin, i = begin;
        bool empty = true;
        while (true) {
            std::size_t j = i;
            while (j < end && cells[j].space) ++j;
            std::size_t k = j;
            while (k < end && !cells[k].space) ++k;
            if (k == j) break;
            if (empty) {
                if (wrap > 0 && Width(cells, lineStart, k) > wrap) {
                    // A word wider than the line: break it between letters.
                    std::size_t s = lineStart;
                    for (std::size_t c = s + 1; c <= k; ++c) {
                        // The second condition leaves at least one character on each line, however
                        // narrow the wrap. Ten letters 12 wide at a wrap of 50 break into 4, 4 and
                        // 2, and the last two begin the line that goes on.
                        if (Width(cells, s, c) > wrap && c - 1 > s) {
                            lines.push_back({s, c - 1, 0});
                            s = c - 1;
                        }
                    }
                    lineStart = s;
                }
                lineEnd = k;
                empty = false;
            } else if (wrap <= 0 || Width(cells, lineStart, k) <= wrap) {
                lineEnd = k;
            } else {
                // The line is closed before the spaces, and the word is looked at again as the
                // first of a new line, where it may have to be broken between letters.
                lines.push_back({lineStart, lineEnd, 0});
                lineStart = lineEnd = j;
                empty = true;
                i = j;
                continue;
            }
            i = k;
        }
        // Runs for each paragraph, so a blank one still takes up a line. One made only of spaces
        // becomes an empty line.
        lines.push_back({lineStart, empty ? lineStart : lineEnd, 0});
    }

    const TextStyle& style;
    FontLibrary& fonts;
    TTF_Font& regular;
    TTF_Font& bold;
};

// Two requests share a raster exactly when their keys are equal, so a style field that changes the
// pixels has to be in here. The text goes last, so nothing in it can be read as a style field.
std::string Key(const std::string& text, const TextStyle& style) {
    return std::to_string(static_cast<int>(style.face)) + (style.bold ? "B" : "r") + std::to_string(style.pixelSize) +
           "w" + std::to_string(style.wrapWidth) + "a" + std::to_string(static_cast<int>(style.align)) + "|" + text;
}

// Lays white glyph coverage onto the block: the larger coverage wins where glyphs touch.
void Merge(SDL_Surface& glyphs, SDL_Surface& block, int x0, int y0) {
    SDL_Surface* source = &glyphs;
    SDL_Surface* converted = nullptr;
    if (glyphs.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(&glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        // If the conversion fails, this run is left out and the block stays as it was.
        if (!converted) return;
        source = converted;
    }
    // The block's pixels are white, so the higher alpha of the two is the per-byte maximum of white at
    // the glyphs' alpha and the block.
    const int left = std::max(0, -x0), count = std::min(source->w, block.w - x0) - left;
    for (int y = std::max(0, -y0); y < std::min(source->h, block.h - y0); ++y) {
        auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + y * source->pitch) +
                     left;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block.pixels) + (y0 + y) * block.pitch) + x0 + left;
        int x = 0;
#if defined(__SSE2__)
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u)), white = _mm_set1_epi32(0x00FFFFFF);
        for (; x + 4 <= count; x += 4) {
            const __m128i glyphs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            // Setting the colour bytes to white leaves only alpha to be decided by the maximum.
            // This depends on the block having been filled with transparent white.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_max_epu8(under, _mm_or_si128(_mm_and_si128(glyphs, alpha), white)));
        }
#endif
        // Handles the last pixels of a row that do not fill a group of four, or the whole row
        // without SSE2, with the same result.
        for (; x < count; ++x) {
            Uint32 a = from[x] >> 24;
            if (a > (to[x] >> 24)) to[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    if (converted) SDL_FreeSurface(converted);
}

}  // namespace

TextMetrics TextCache::Measure(const std::string& text, const TextStyle& style) {
    std::string key = Key(text, style);
    if (auto it = measured.find(key); it != measured.end()) return it->second;
    auto layout = std::make_shared<Layout>(Layouter(fonts, style).Run(text));
    // A full table is emptied at once and not trimmed entry by entry. The loss is only the time to
    // measure again.
    if (measured.size() >= MAX_MEASURED) measured.clear();
    measured.emplace(key, layout->metrics);
    // Kept for a Make that follows. The key is moved only now because the table above needed its
    // own copy.
    lastLayoutKey = std::move(key);
    lastLayout = layout;
    return layout->metrics;
}

// Finds an entry and marks it as used in this frame, which protects it from Trim. The splice moves
// the list node without invalidating iterators, so the entry's `order` stays good.
TextCache::Entry* TextCache::Use(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    ++hits;
    it->second.lastFrame = renderer.FrameNumber();
    recent.splice(recent.begin(), recent, it->second.order);
    return &it->second;
}

// The reference stays valid until the entry is erased, since growing an unordered_map does not
// move its elements. Trim does not erase it during the frame it was asked for.
const TextBlock& TextCache::Get(const std::string& text, const TextStyle& style) {
    std::string key = Key(text, style);
    if (Entry* entry = Use(key)) return entry->block;
    return Make(std::move(key), text, style).block;
}

TextRaster TextCache::Get(const std::string& picture, const std::string& text, const TextStyle& style,
                          const TextStyle& rest, const void* owner, bool heading) {
    const std::uint64_t frame = renderer.FrameNumber();
    const RasterRequest request{owner, {style.pixelSize, style.pixelSize}, {rest.pixelSize, rest.pixelSize}, heading};
    reuse.SetHoldToRest(renderer.StretchesCheaply());
    RasterReuse::Choice choice = reuse.Choose(picture, request, frame);
    // At least 1, because the size is a divisor in the scale returned at the end.
    const int size = std::max(choice.size.width, 1);
    TextStyle chosen = size == style.pixelSize ? style : rest;
    std::string key;
    if (size == style.pixelSize || size == rest.pixelSize) {
        key = Key(text, chosen);
    } else {
        chosen.pixelSize = size;
        // The wrap width grows with the font so that lines break in about the same places: 300 at
        // size 20 becomes 450 at size 30.
        if (style.wrapWidth > 0)
            chosen.wrapWidth = std::max(1, static_cast<int>(std::lround(static_cast<double>(style.wrapWidth) * size /
                                                                        std::max(style.pixelSize, 1))));
        // A raster that is not to be made anew is looked up under the key it was stored with,
        // whose wrap width may differ from the one just computed.
        const std::string* known = choice.make ? nullptr : reuse.Key(picture, choice.size);
        key = known ? *known : Key(text, chosen);
    }
    // Under a scale tween the raster kept for the size stands, whatever wrap width the box has on the way.
    if (heading && !choice.make)
        if (const std::string* known = reuse.Key(picture, choice.size)) key = *known;
    if (size != style.pixelSize) ++stretches;
    Entry* entry = Use(key);
    if (!entry) {
        entry = &Make(key, text, chosen);
        // Ties the entry to its picture so that Trim can tell the reuse logic when it goes.
        // Entries from the plain Get have no picture.
        entry->picture = picture;
        entry->pixelSize = size;
        // Making one size can retire others of the same picture. The raster just made is spared,
        // as `entry` still points to it.
        for (const std::string& dropped : reuse.Made(picture, {size, size}, key, frame))
            if (auto it = entries.find(dropped); it != entries.end() && it->first != key) Erase(it);
    }
    if (choice.warm.width > 0 && rest.pixelSize == choice.warm.width) {
        std::string warmKey = Key(text, rest);
        if (!Use(warmKey)) {
            // This Make may trim the cache, but `entry` was used in this frame and so survives.
            // The loop below spares its key too.
            Entry& warmed = Make(warmKey, text, rest);
            warmed.picture = picture;
            warmed.pixelSize = rest.pixelSize;
            for (const std::string& dropped : reuse.Made(picture, choice.warm, warmKey, frame))
                if (auto it = entries.find(dropped); it != entries.end() && it->first != warmKey && it->first != key)
                    Erase(it);
        }
    }
    // The scale the caller applies to the block: text wanted at 30 from a raster of size 20 is
    // drawn 1.5 times as large.
    return {&entry->block, static_cast<float>(style.pixelSize) / static_cast<float>(size)};
}

// Call it only after Use has missed. The key is compared nowhere here, and an entry already stored
// under it would leave a second node in `recent`.
TextCache::Entry& TextCache::Make(std::string key, const std::string& text, const TextStyle& style) {
    ++misses;
    Layouter layouter(fonts, style);
    // The layout just measured, when it is of this text and style (the same one Run would give).
    Layout layout;
    if (lastLayout && lastLayoutKey == Key(text, style))
        layout = std::move(*std::static_pointer_cast<Layout>(lastLayout));
    else
        layout = layouter.Run(text);
    // The layout may just have been moved out, so it is forgotten along with its key and cannot be
    // taken a second time.
    lastLayout.reset();
    lastLayoutKey.clear();
    TextBlock block;
    block.metrics = layout.metrics;
    // A sixth of the font size, at least 2: size 24 gets 4 and size 10 gets 2. It leaves room for
    // glyphs that reach beyond their measured box.
    block.padding = std::max(2, style.pixelSize / 6);
    int width = std::min(layout.metrics.width + 2 * block.padding, MAX_SIDE_PIXELS);
    int height = std::min(layout.metrics.height + 2 * block.padding, MAX_SIDE_PIXELS);
    const std::size_t incoming = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    // Makes room before the new raster exists, at four bytes a pixel. A raster larger than the
    // limit asks for a bound of zero, which drops all that this frame has not used.
    Trim(limit > incoming ? limit - incoming : 0, renderer.FrameNumber());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("text surface: ") + SDL_GetError());
    SDL_FillRect(surface, nullptr, 0x00FFFFFFu);
    bool inked = false;
    const SDL_Color white{255, 255, 255, 255};
    int baseAscent = layouter.Ascent(false);
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const Line& line = layout.lines[n];
        int x = block.padding;
        // The shift is relative to the widest line: in a block 200 wide, a centred line of 120
        // starts 40 further right.
        if (style.align == TextAlign::Center) x += (layout.metrics.width - line.width) / 2;
        if (style.align == TextAlign::Right) x += layout.metrics.width - line.width;
        int top = block.padding + static_cast<int>(n) * layouter.LineSkip();
        std::string run;
        std::size_t runs = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            run += layout.cells[i].bytes;
            const Cell& cell = layout.cells[i];
            // Runs must end just where Width ended them, because the advances are looked up by run
            // number.
            if (i + 1 < line.end && SameRun(layout.cells[i + 1], cell)) continue;
            TTF_Font& font = layouter.Font(cell);
            // Measured with the line (the same run in the same face).
            const int advance = runs < line.advances.size() ? line.advances[runs] : 0;
            ++runs;
            // A run of blanks draws nothing but still moves x on. If no run draws, the block keeps
            // its metrics and gets no texture.
            if (run.find_first_not_of(" \t") != std::string::npos) {
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(&font, run.c_str(), white)) {
                    // Lines the baselines up: with a regular ascent of 20, a fallback face with an
                    // ascent of 26 starts 6 pixels higher.
                    Merge(*glyphs, *surface, x, top + baseAscent - TTF_FontAscent(&font));
                    SDL_FreeSurface(glyphs);
                    inked = true;
                }
            }
            x += advance;
            run.clear();
        }
    }
    if (inked) {
        block.texture = renderer.AdoptTexture(sdl::BitmapFromSurface(surface));
        if (!block.texture) throw std::runtime_error(std::string("text texture upload failed: ") + SDL_GetError());
        bytes += block.texture->Bytes();
    } else {
        SDL_FreeSurface(surface);
    }
    // The list node comes first because the entry stores an iterator to it. The key is copied here
    // and moved into the map afterwards.
    recent.push_front(key);
    Entry entry{std::move(block), renderer.FrameNumber(), recent.begin(), {}, 0};
    return entries.emplace(std::move(key), std::move(entry)).first->second;
}

// The bytes and the list node are read through the entry, so the entry itself goes last.
void TextCache::Erase(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.block.texture) bytes -= it->second.block.texture->Bytes();
    recent.erase(it->second.order);
    entries.erase(it);
}

void TextCache::Evict(std::uint64_t currentFrame) {
    reuse.EndFrame(currentFrame);
    Trim(limit, currentFrame);
}

void TextCache::Trim(std::size_t bound, std::uint64_t currentFrame) {
    while ((bytes > bound || entries.size() > MAX_ENTRIES) && !recent.empty()) {
        auto it = entries.find(recent.back());
        // Entries nearer the front were used at least as recently, so the search can stop here.
        // The cache may stay over its bound until a later frame.
        if (it->second.lastFrame >= currentFrame) break;
        if (!it->second.picture.empty())
            reuse.Dropped(it->second.picture, {it->second.pixelSize, it->second.pixelSize});
        Erase(it);
    }
}

// Invalidates each block reference handed out so far. The byte count goes back to zero along with
// the entries it was counting.
void TextCache::Clear() {
    entries.clear();
    measured.clear();
    recent.clear();
    reuse.Clear();
    lastLayout.reset();
    lastLayoutKey.clear();
    bytes = 0;
}

}  // namespace engine::render
