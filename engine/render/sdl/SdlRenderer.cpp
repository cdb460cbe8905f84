/*
 * Draws textures, clears and stretches either through SDL's renderer onto a window or, headless,
 * onto an ARGB surface whose pixels it mostly writes itself. A null `target` marks the window
 * case. Headless, Draw sends unturned copies to BlendUniform, Blend or BlendStretched, which use
 * the row spans a texture scans from its pixels; turned or mirrored copies go through SDL. The two
 * routes share one surface, so SDL's queued commands and the postponed clear must be settled
 * before the other route writes or the frame is read. Textures must be destroyed before the
 * renderer that made them.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render::sdl {

namespace {

// Out-of-range values clamp, and halves round up: 0.5 gives 127.5 and so 128, while 1.5 gives 255.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// x / 255 rounded, for x up to 255 * 255.
inline Uint32 Div255(Uint32 x) {
    // With x = 32640 (128 * 255): 32768 + 128 = 32896, and 32896 >> 8 = 128. The largest sum, for
    // 65025, is 65407, so the same steps also fit the unsigned 16-bit lanes of the SSE2 code.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The span of a texture row that has ink, and its longest fully opaque run (empty when begin == end).
struct RowSpan {
    // A row without ink ends up with first == last == the row's width, so loops over the span
    // simply do nothing.
    int first = 0;  // ink in [first, last)
    int last = 0;
    // Filled by Scan when the whole texture is opaque, otherwise by ScanRuns on first need; until
    // then both are 0 and read as no run.
    int opaqueBegin = 0;
    int opaqueEnd = 0;
    int flatBegin = 0;  // the longest run of one opaque value inside the opaque run
    int flatEnd = 0;
    // Means something only while flatBegin < flatEnd.
    std::uint32_t flatValue = 0;
};

// A texture of this backend: the straight-alpha ARGB pixels with their row spans (headless) and/or
// an SDL texture.
class SdlTexture : public Texture {
public:
    // `owner`, when given, is the bitmap whose memory `pixels` views (released after it).
    SdlTexture(int width, int height, SDL_Surface* pixels, SDL_Texture* texture, Bitmap owner = {})
        : Texture(width, height), pixels(pixels), texture(texture), owner(std::move(owner)) {
        // The spans are taken once, here, so the pixels must not change afterwards. A window's
        // texture has no pixels and gets no spans.
        if (pixels) Scan();
    }
    // The surface goes in the body, before the member `owner` is destroyed, because it may be a
    // view into that bitmap's memory.
    ~SdlTexture() override {
        if (texture) SDL_DestroyTexture(texture);
        if (pixels) SDL_FreeSurface(pixels);
    }
    // The SDL texture, made on first need from the pixels (headless turned copies).
    SDL_Texture* Sdl(SDL_Renderer* renderer) const {
        // A failed creation leaves `texture` null, so the next draw tries again and this one gets
        // null.
        if (!texture && pixels) {
            texture = SDL_CreateTextureFromSurface(renderer, pixels);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
        return texture;
    }
    // A picture of one colour kept as that colour alone: `pixels` is 1 x 1.
    static std::unique_ptr<SdlTexture> Uniform(int width, int height, Uint32 value) {
        // The caller gets null when the single pixel cannot be allocated, and AdoptTexture passes
        // that on.
        SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!one) return nullptr;
        *static_cast<Uint32*>(one->pixels) = value;
        // The constructor scans the 1 x 1 surface, so `rows` has one entry while Height() is the
        // drawn height. Code that indexes rows by y must test `uniform` first, as Draw and
        // OpaqueRect do. A turned copy still works: SDL stretches the one pixel over the
        // destination.
        auto texture = std::make_unique<SdlTexture>(width, height, one, nullptr);
        texture->uniform = true;
        texture->opaque = (value >> 24) == 255;
        texture->plainWhite = value == 0xFFFFFFFFu;
        return texture;
    }
    // The one stored pixel takes four bytes, whatever size the texture is drawn at.
    std::size_t Bytes() const override { return uniform ? 4u : Texture::Bytes(); }
    bool Opaque() const override { return opaque; }
    bool PlainWhite() const override { return plainWhite; }
    Uint32 UniformValue() const { return *static_cast<const Uint32*>(pixels->pixels); }
    // Large textures: the middle row's opaque run, over the rows around it whose runs hold it.
    PixelRect OpaqueRect() const override {
        // Applies to each side of the texture and to the length of the middle row's run; a shorter
        // run leaves the rectangle empty.
        constexpr int MIN_SIDE = 64;
        if (opaque || uniform) return Texture::OpaqueRect();
        if (Width() < MIN_SIDE || Height() < MIN_SIDE) return {};
        if (!innerFound) {
            // Set before the search, so that a search that finds nothing is remembered too and not
            // repeated at each call.
            innerFound = true;
            const std::vector<RowSpan>& spans = OpaqueRows();
            const int middle = Height() / 2;
            const RowSpan& row = spans[static_cast<std::size_t>(middle)];
            const int begin = row.opaqueBegin, end = row.opaqueEnd;
            if (end - begin >= MIN_SIDE) {
                // A row keeps just its longest run, so a row whose longest run lies elsewhere
                // stops the growth even if a shorter run covers the range. The rectangle may be
                // smaller than possible, but holds opaque pixels alone.
                auto holds = [&](int y) {
                    const RowSpan& r = spans[static_cast<std::size_t>(y)];
                    return r.opaqueBegin <= begin && r.opaqueEnd >= end;
                };
                // Rows [top, bottom) are known to hold the run. With height 100 the search starts
                // at [50, 51); if rows 20 to 79 hold it, it ends at [20, 80), 60 rows high.
                int top = middle, bottom = middle + 1;
                while (top > 0 && holds(top - 1)) --top;
                while (bottom < Height() && holds(bottom)) ++bottom;
                inner = {begin, top, end - begin, bottom - top};
            }
        }
        return inner;
    }

    // Null for a texture that lives in SDL alone; for an adopted bitmap it is a view into `owner`,
    // otherwise a surface of its own. The destructor frees it in either case.
    SDL_Surface* pixels;
    // Mutable because Sdl() makes it on first need from a const texture.
    mutable SDL_Texture* texture;
    Bitmap owner;
    mutable std::vector<RowSpan> rows;
    bool opaque = true;  // every pixel has alpha 255
    bool uniform = false;
    // Set where whiteness was tested (Uniform, or CreateTexture for a window). False therefore
    // means "not known to be white", not "has another colour".
    bool plainWhite = false;

    // The rows with their longest opaque runs, found on first need (copies with a tint or blend never use them).
    const std::vector<RowSpan>& OpaqueRows() const {
        if (!runsScanned) ScanRuns();
        return rows;
    }
    // The rows with their runs of one value too (stretched copies alone use them).
    const std::vector<RowSpan>& FlatRows() const {
        if (!flatScanned) ScanFlat();
        return rows;
    }

private:
    // Per four pixels of a row: which have alpha 0 and which 255 (bit i for pixel i).
    static void Alphas(const Uint32* row, int x, int& clear, int& full) {
#if defined(__SSE2__)
        // The shift leaves each pixel's alpha alone in its 32-bit lane, and movemask gathers one
        // bit per lane. Alphas 0, 255, 128, 255 give clear = 1 and full = 10. Four pixels are read
        // from x on, so callers must keep x + 4 within the row.
        const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), 24);
        clear = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_setzero_si128())));
        full = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))));
#else
        clear = full = 0;
        for (int i = 0; i < 4; ++i) {
            clear |= (row[x + i] >> 24) == 0 ? 1 << i : 0;
            full |= (row[x + i] >> 24) == 255 ? 1 << i : 0;
        }
#endif
    }
    const Uint32* Row(int y) const {
        // The pitch counts bytes and may include padding, so the step between rows is taken on a
        // byte pointer.
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    }
    // Each row's ink, [first, last), and whether every pixel is opaque (then every row is one opaque run).
    void Scan() {
        rows.resize(static_cast<std::size_t>(pixels->h));
        const int w = pixels->w;
        for (int y = 0; y < pixels->h; ++y) {
            const Uint32* row = Row(y);
            RowSpan& span = rows[static_cast<std::size_t>(y)];
            int clear = 0, full = 0;
            // Whole groups of clear pixels are skipped first; the single steps then find the exact
            // edge. With w = 10 and ink in pixels 5 to 7, the groups stop at 4 and the single
            // steps at 5; from the right, the group 6 to 9 has ink and single steps bring last to
            // 8.
            while (span.first + 4 <= w) {
                Alphas(row, span.first, clear, full);
                if (clear != 0xF) break;
                span.first += 4;
            }
            while (span.first < w && (row[span.first] >> 24) == 0) ++span.first;
            span.last = w;
            // Bounding the walk by span.first keeps the two ends from crossing; in a row without
            // ink first is already w and nothing moves.
            while (span.last - 4 >= span.first) {
                Alphas(row, span.last - 4, clear, full);
                if (clear != 0xF) break;
                span.last -= 4;
            }
            while (span.last > span.first && (row[span.last - 1] >> 24) == 0) --span.last;
            // One pixel that is not opaque settles the question for the texture, so later rows are
            // searched for their ink ends alone.
            if (!opaque) continue;
            // A clear pixel at either end already proves the row is not opaque, without reading
            // its middle.
            if (span.first != 0 || span.last != w) {
                opaque = false;
                continue;
            }
            int x = 0;
            // `opaque` in the condition ends the loop at the first group that fails; the last one
            // to three pixels are tested singly below.
            for (; x + 4 <= w && opaque; x += 4) {
                Alphas(row, x, clear, full);
                opaque = full == 0xF;
            }
            for (; x < w && opaque; ++x) opaque = (row[x] >> 24) == 255;
        }
        // The runs of a texture with any transparency wait for ScanRuns, as many textures are
        // drawn in ways that never ask for them.
        if (!opaque) return;
        for (RowSpan& span : rows) {
            span.opaqueBegin = 0;
            span.opaqueEnd = w;
        }
        // The runs are already known here, so OpaqueRows need not read the pixels again.
        runsScanned = true;
    }
    // The longest fully opaque run of each row's ink (the first of the longest).
    void ScanRuns() const {
        runsScanned = true;
        for (int y = 0; y < pixels->h; ++y) {
            const Uint32* row = Row(y);
            RowSpan& span = rows[static_cast<std::size_t>(y)];
            int run = -1;  // where the opaque run being passed began
            // Ends the open run just before `end`. The strict comparison keeps the first of
            // equally long runs, and a call with no run open changes nothing, so it can be made at
            // each pixel that is not opaque.
            auto close = [&](int end) {
                if (run >= 0 && end - run > span.opaqueEnd - span.opaqueBegin) {
                    span.opaqueBegin = run;
                    span.opaqueEnd = end;
                }
                run = -1;
            };
            // Pixels outside the ink have alpha 0 and cannot be part of a run, so the search stays
            // inside it.
            int x = span.first, clear = 0, full = 0;
            for (; x + 4 <= span.last; x += 4) {
                Alphas(row, x, clear, full);
                if (full == 0xF) {
                    if (run < 0) run = x;
                    continue;
                }
                if (full == 0) {
                    close(x);
                    continue;
                }
                // A mixed group is walked bit by bit. At x = 8 with full = 6 and a run open since
                // 4, bit 0 closes [4, 8), bit 1 opens a run at 9 and bit 3 closes it as [9, 11).
                for (int i = 0; i < 4; ++i) {
                    if (full & (1 << i)) {
                        if (run < 0) run = x + i;
                    } else {
                        close(x + i);
                    }
                }
            }
            for (; x < span.last; ++x) {
                if ((row[x] >> 24) == 255) {
                    if (run < 0) run = x;
                } else {
                    close(x);
                }
            }
            // A run that reaches the end of the ink has met no pixel to close it, so it is closed
            // here.
            close(span.last);
        }
    }
    // The longest run of one value inside each row's opaque run (the first of the longest).
    void ScanFlat() const {
        // The search below is confined to the opaque runs, so these must be known first.
        if (!runsScanned) ScanRuns();
        flatScanned = true;
        for (int y = 0; y < pixels->h; ++y) {
            const Uint32* row = Row(y);
            RowSpan& span = rows[static_cast<std::size_t>(y)];
            // Jumping to `end` after each run means each pixel starts at most one run, even in
            // rows where neighbours all differ.
            for (int x = span.opaqueBegin; x < span.opaqueEnd;) {
                int end = x + 1;
#if defined(__SSE2__)
                const __m128i value = _mm_set1_epi32(static_cast<int>(row[x]));
                // Compares four pixels at once with the run's first; the single steps after it
                // find where within a group the run ends.
                while (end + 4 <= span.opaqueEnd &&
                       _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + end)),
                                                         value)) == 0xFFFF)
                    end += 4;
#endif
                while (end < span.opaqueEnd && row[end] == row[x]) ++end;
                // Strictly longer, so the first of equal runs stays: for values A A B B B the
                // result is [2, 5) with B.
                if (end - x > span.flatEnd - span.flatBegin) {
                    span.flatBegin = x;
                    span.flatEnd = end;
                    span.flatValue = row[x];
                }
                x = end;
            }
        }
    }

    // Const methods set these on first use, so even reading a const texture may write to it.
    mutable bool runsScanned = false;
    mutable bool flatScanned = false;
    mutable bool innerFound = false;
    mutable PixelRect inner;
};

// Straight-alpha "over" of n source pixels onto n target pixels, the source multiplied by the
// modulation (0..255 per channel). The target is taken as opaque for the colour (frames start with
// an opaque clear); its alpha accumulates. Both paths compute the same rounded values.
void BlendRow(const Uint32* from, Uint32* to, int n, Uint32 mr, Uint32 mg, Uint32 mb, Uint32 ma) {
    // Shared by both loops: the vector loop leaves i at the first pixel it did not handle, and the
    // scalar loop goes on from there.
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // _mm_set_epi16 lists the highest lane first, so each pixel's lanes run b, g, r, a from the
    // lowest up, matching ARGB bytes in little-endian memory.
    const __m128i modulation = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                                             static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                                             static_cast<short>(mg), static_cast<short>(mb));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    // Div255 on eight lanes. The shifts must be the logical ones: sums reach 65407, which a signed
    // shift would take for a negative number.
    auto div255 = [&](__m128i x) {
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    auto two = [&](__m128i s, __m128i d) {  // two pixels as 16-bit lanes b g r a b g r a
        // The product of two bytes is at most 65025, so its low 16 bits are the whole product.
        s = div255(_mm_mullo_epi16(s, modulation));
        // Copies each pixel's modulated alpha into its four lanes, to weight all its channels
        // alike.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i inv = _mm_sub_epi16(full, a);
        // The alpha lane's source becomes 255, so the sum below yields 255 * a + d * inv for
        // alpha, the scalar path's outA, instead of a * a.
        s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), alphaFull);
        // The weights a and inv add up to 255, so the sum is at most 65025 and cannot overflow a
        // lane.
        return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)));
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Four clear pixels leave the target as it is (as the scalar path skips alpha 0).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        __m128i low = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i high = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        // The lanes hold 0 to 255 by now, so the saturating pack merely narrows them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    // Takes the last one to three pixels, or the whole row when SSE2 is absent.
    for (; i < n; ++i) {
        const Uint32 s = from[i];
        // Source alpha 128 under ma = 128 gives 16384 / 255, rounded to 64; inv below is then 191.
        const Uint32 a = Div255((s >> 24) * ma);
        if (a == 0) continue;
        const Uint32 r = Div255(((s >> 16) & 0xFFu) * mr), g = Div255(((s >> 8) & 0xFFu) * mg),
                     b = Div255((s & 0xFFu) * mb);
        const Uint32 d = to[i], inv = 255 - a;
        // An opaque target stays opaque: 255 * a + 255 * inv is 65025, which is 255 again.
        const Uint32 outA = Div255(255 * a + (d >> 24) * inv);
        const Uint32 outR = Div255(r * a + ((d >> 16) & 0xFFu) * inv);
        const Uint32 outG = Div255(g * a + ((d >> 8) & 0xFFu) * inv);
        const Uint32 outB = Div255(b * a + (d & 0xFFu) * inv);
        to[i] = (outA << 24) | (outR << 16) | (outG << 8) | outB;
    }
}

// p + (q - p) * f / 256 on each channel of two packed pixels, f in 0..256.
inline Uint32 Mix(Uint32 p, Uint32 q, Uint32 f) {
    // The weights sum to 256, so f = 256 returns q exactly and two equal pixels return themselves.
    // BlendStretched relies on both.
    const Uint32 g = 256 - f;
    // Two channels share one word with eight free bits above each; 255 * 256 = 65280 still fits in
    // 16 bits, so neither spills into the other. Channels 100 and 200 with f = 64 give (19200 +
    // 12800) / 256 = 125.
    const Uint32 rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // Alpha and green are shifted down before the product, which leaves the results in their own
    // high bytes; the mask drops the fractions, so no shift back is needed.
    const Uint32 ag = (((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// The bilinear sample between pixels i and i + 1 of rows a and b, weights fx, fy in 0..256 of the
// second pixel and row (i + 1 must lie in the rows).
inline Uint32 Sample(const Uint32* a, const Uint32* b, int i, Uint32 fx, Uint32 fy) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Loads eight bytes, pixels i and i + 1, which is why i may not be the last pixel of a row.
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + i)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i)), zero);
    const __m128i gy = _mm_set1_epi16(static_cast<short>(256 - fy)), wy = _mm_set1_epi16(static_cast<short>(fy));
    // Mixes the two rows first, for both pixels at once; 65280 is the largest sum, so unsigned
    // lanes hold it.
    const __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, gy), _mm_mullo_epi16(bottom, wy)), 8);
    // The low four lanes weight pixel i and the high four weight pixel i + 1.
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                          _mm_set1_epi16(static_cast<short>(fx)));
    const __m128i weighted = _mm_mullo_epi16(column, wx);
    // Shifting by eight bytes brings pixel i + 1's products under pixel i's, so the low half of
    // the sum is the mixed pixel.
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
#else
    return Mix(Mix(a[i], a[i + 1], fx), Mix(b[i], b[i + 1], fx), fy);
#endif
}

// The 16.16 source coordinate of the centre of pixel i of a copy stretched by `step` (source pixels per
// target pixel, 16.16), split into the source pixel at or left of it and the weight of the next one;
// the edges clamp.
inline void Tap(int i, std::int64_t step, int sourceSize, int& index, Uint32& weight) {
    // This is (i + 0.5) * step - 0.5 in 16.16, with 32768 as half a pixel. Stretching 4 pixels to
    // 8 gives step 32768: i = 1 lands on 16384, index 0 with weight 64, and i = 3 on 81920, index
    // 1 with weight 64.
    std::int64_t p = static_cast<std::int64_t>(i) * step + step / 2 - 32768;
    // Left of the first pixel's centre there is nothing to mix with, so the first pixel is taken
    // alone.
    if (p <= 0) {
        index = 0;
        weight = 0;
        return;
    }
    index = static_cast<int>(p >> 16);
    weight = static_cast<Uint32>((p >> 8) & 0xFF);
    // From the last pixel's centre on, that pixel is taken alone. In the example above i = 7 lands
    // on 3.25 and becomes index 3 with weight 0.
    if (index >= sourceSize - 1) {
        index = sourceSize - 1;
        weight = 0;
    }
}

// An ARGB8888 surface over the bitmap's memory (the bitmap keeps it). Null on failure.
SDL_Surface* ViewOf(const Bitmap& pixels) {
    // SDL does not take over memory passed this way: freeing the view leaves the pixels alone, and
    // the bitmap must outlive the view.
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.Pixels(), pixels.Width(), pixels.Height(), 32, pixels.Pitch(),
                                              SDL_PIXELFORMAT_ARGB8888);
}

// Whether every pixel of an ARGB8888 surface has the same value (worth keeping alone when large).
bool IsUniform(const SDL_Surface& surface, Uint32& value) {
    constexpr int MIN_PIXELS = 64 * 64;
    // Also turns away empty surfaces before their first pixel is read. A 64 x 63 picture has 4032
    // pixels and is never tested.
    if (surface.w * surface.h < MIN_PIXELS) return false;
    // Written even when the result turns out false, so callers may use `value` only after true.
    value = *static_cast<const Uint32*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          y * surface.pitch);
        int x = 0;
#if defined(__SSE2__)
        const __m128i all = _mm_set1_epi32(static_cast<int>(value));
        for (; x + 4 <= surface.w; x += 4)
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), all)) !=
                0xFFFF)
                return false;
#endif
        // The one to three pixels after the last group of four, or the whole row without SSE2.
        for (; x < surface.w; ++x)
            if (row[x] != value) return false;
    }
    return true;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer(renderer), target(target) {
    // Gives the renderer a frame number of its own from the start, before anything is drawn.
    Touched();
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Falls back to SDL's software renderer when no accelerated one can be made; the vsync flag is
    // not passed on to it.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The null target is what makes the other methods take their window branches.
    auto created = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
    created->BoundCaches(created->PixelWidth(), created->PixelHeight());
    return created;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
    // Accepts 1 to 16384 on each side, so a bad size fails with its numbers in the message before
    // any memory is asked for.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("software renderer size out of range: " + std::to_string(width) + "x" +
                                 std::to_string(height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("no surface for the software renderer: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // No SdlRenderer owns the surface yet, so it must be freed here before the throw.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    }
    auto created = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
    created->BoundCaches(width, height);
    // Stretched copies are sampled on the processor here, pixel by pixel (BlendStretched), unlike
    // those of an accelerated window.
    created->SetStretchesCheaply(false);
    return created;
}

SdlRenderer::~SdlRenderer() {
    // SDL destroys a renderer's textures along with it, so cached textures released later would
    // pass dead handles to SDL_DestroyTexture.
    ReleaseCaches();
    SDL_DestroyRenderer(renderer);
    // The software renderer draws into this surface, so it is freed after the renderer.
    if (target) SDL_FreeSurface(target);
}

int SdlRenderer::PixelWidth() const {
    // The surface's size comes first, then a logical size if set, then the real output; should SDL
    // fail to report that, the result is 0.
    if (target) return target->w;
    if (logicalWidth > 0) return logicalWidth;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderer::PixelHeight() const {
    if (target) return target->h;
    if (logicalHeight > 0) return logicalHeight;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

void SdlRenderer::SetLogicalSize(int width, int height) {
    // A headless frame keeps the size it was created with.
    if (target) return;
    // Negative sizes count as 0; with both at 0 SDL stops scaling and PixelWidth and PixelHeight
    // report the output's real size again.
    logicalWidth = std::max(0, width);
    logicalHeight = std::max(0, height);
    SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
    // Must follow the change, as the sizes passed are read through the new logical size.
    BoundCaches(PixelWidth(), PixelHeight());
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(const Bitmap& pixels) {
    if (pixels.Empty()) return nullptr;
    SDL_Surface* view = ViewOf(pixels);
    if (!view) return nullptr;
    if (target) {
        // The conversion makes a surface with memory of its own even though the format is the
        // same, so the caller may drop its bitmap afterwards.
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(view);
        if (!copy) return nullptr;
        return std::make_unique<SdlTexture>(copy->w, copy->h, copy, nullptr);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, view);
    // SDL has copied the pixels into its texture, so the view is no longer needed, whether or not
    // that worked.
    SDL_FreeSurface(view);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    auto created = std::make_unique<SdlTexture>(pixels.Width(), pixels.Height(), nullptr, texture);
    // Without pixels the constructor scans nothing and `opaque` keeps its default of true, so it
    // has to be set from the bitmap here.
    created->opaque = IsOpaque(pixels);
    created->plainWhite = created->opaque && IsPlainWhite(pixels);
    return created;
}

std::unique_ptr<Texture> SdlRenderer::AdoptTexture(Bitmap pixels) {
    if (pixels.Empty()) return nullptr;
    // A window has no use for pixels in main memory, so the general implementation handles it.
    if (!target) return Renderer::AdoptTexture(std::move(pixels));
    SDL_Surface* view = ViewOf(pixels);
    if (!view) return nullptr;
    Uint32 value = 0;
    // A large picture of one colour is reduced to a single pixel, and the bitmap's memory is
    // released when this method returns.
    if (IsUniform(*view, value)) {
        std::unique_ptr<SdlTexture> uniform = SdlTexture::Uniform(view->w, view->h, value);
        SDL_FreeSurface(view);
        return uniform;
    }
    // The view points into the bitmap's memory, so this relies on a moved Bitmap keeping its
    // pixels at the same address.
    return std::make_unique<SdlTexture>(view->w, view->h, view, nullptr, std::move(pixels));
}

void SdlRenderer::Flush() {
    // The clear precedes the queued draws, so it is filled first. For a window nothing is ever
    // pending or queued, and Flush does nothing.
    FillPendingClear();
    if (queued) SDL_RenderFlush(renderer);
    queued = false;
}

void SdlRenderer::Clear(scene::Color color) {
    if (target) {
        // Draws queued earlier belong under the clear; run later, they would paint over it.
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
        // Filled on the first draw, unless that draw covers the frame with opaque pixels.
        clearValue = SDL_MapRGBA(target->format, Channel(color.r), Channel(color.g), Channel(color.b),
                                 Channel(color.a));
        // The clip may change before the fill happens, so the area is fixed now.
        clearArea = DrawArea();
        clearPending = true;
        Touched();
        return;
    }
    SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(renderer);
}

void SdlRenderer::FrameCovered() {
    // Drops a fill that has not happened yet. The caller must then cover the whole frame with
    // opaque pixels, or those of the previous frame show through.
    if (target) clearPending = false;
}

void SdlRenderer::Draw(const Texture& texture, const TextureDraw& draw) {
    // An unchecked cast: the texture must have been made by this backend.
    const auto& sdl = static_cast<const SdlTexture&>(texture);
    if (draw.color.a <= 0.0f) return;
    // A width or height of 0 or less stands for the texture's own.
    const int width = draw.width > 0 ? draw.width : texture.Width();
    const int height = draw.height > 0 ? draw.height : texture.Height();
    if (target && sdl.pixels && draw.angle == 0.0f && !draw.flipX) {
        // Direct writes reach the surface at once, so the SDL draws queued before them must be
        // carried out first to keep the drawing order.
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
        Touched();
        // Tested first, because a uniform texture's surface is 1 x 1 and its rows do not match its
        // height.
        if (sdl.uniform)
            BlendUniform(sdl.UniformValue(), sdl.opaque, draw, width, height);
        else if (width == texture.Width() && height == texture.Height())
            Blend(texture, draw);
        else
            BlendStretched(texture, draw);
        return;
    }
    if (target) {
        // SDL knows nothing of the postponed clear, so it is filled before SDL draws on the
        // surface.
        Flush();
        Touched();
    }
    SDL_Texture* handle = sdl.Sdl(renderer);
    if (!handle) return;
    // SDL stores the modulation on the texture, so it is set for each draw; otherwise the previous
    // draw's tint would remain.
    SDL_SetTextureColorMod(handle, Channel(draw.color.r), Channel(draw.color.g), Channel(draw.color.b));
    SDL_SetTextureAlphaMod(handle, Channel(draw.color.a));
    SDL_Rect destination{draw.x, draw.y, width, height};
    if (const auto& clip = Clip()) {
        SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(renderer, &rect);
    } else {
        // The clip persists in SDL between draws, so its absence has to be set as well.
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    // The null centre turns the copy about the middle of its destination; SDL's angles are in
    // degrees, clockwise.
    SDL_RenderCopyEx(renderer, handle, nullptr, &destination, draw.angle, nullptr,
                     draw.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    // On a surface SDL may still hold the command back, and this tells the next direct write or
    // Flush to run it. For a window it stays false.
    queued = target != nullptr;
}

// Fills width x height pixels at (draw.x, draw.y) with one straight-alpha colour, blended.
void SdlRenderer::BlendUniform(std::uint32_t value, bool opaque, const TextureDraw& draw, int width, int height) {
    const Uint32 mr = Channel(draw.color.r), mg = Channel(draw.color.g), mb = Channel(draw.color.b),
                 ma = Channel(draw.color.a);
    // A faint fade can round to nothing: 0.001 * 255 is 0.255, which becomes 0.
    if (ma == 0) return;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    // The clear is skipped only if this fill replaces each pixel of the frame unchanged: no clip,
    // covering all four edges, opaque and untinted. Anything else needs the clear's colour in
    // place first.
    if (clearPending) {
        bool covers = !Clip() && draw.x <= 0 && draw.y <= 0 && draw.x + width >= target->w &&
                      draw.y + height >= target->h;
        if (!(covers && opaque && plain)) FillPendingClear();
        clearPending = false;
    }
    const PixelRect area = DrawArea();
    const int x0 = std::max(draw.x, area.x), x1 = std::min(draw.x + width, area.x + area.width);
    const int y0 = std::max(draw.y, area.y), y1 = std::min(draw.y + height, area.y + area.height);
    // Covers rectangles wholly outside the area as well as a clear colour, which would change no
    // pixel.
    if (x0 >= x1 || y0 >= y1 || (value >> 24) == 0) return;
    if (plain && opaque) {
        // One row is built and then copied into each target row; the buffer is a member, so it is
        // reused between draws.
        stretchedRow.assign(static_cast<std::size_t>(x1 - x0), value);
        for (int y = y0; y < y1; ++y)
            std::memcpy(reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + x0,
                        stretchedRow.data(), stretchedRow.size() * 4u);
        return;
    }
    // The colour's share of every pixel is the same: BlendRow's sums with the source term computed once.
    const Uint32 a = Div255((value >> 24) * ma);
    if (a == 0) return;
    if (a == 255) {
        // An opaque colour however it was tinted: the pixels become that colour (as BlendRow would make them).
        const Uint32 colour = 0xFF000000u | (Div255(((value >> 16) & 0xFFu) * mr) << 16) |
                              (Div255(((value >> 8) & 0xFFu) * mg) << 8) | Div255((value & 0xFFu) * mb);
        stretchedRow.assign(static_cast<std::size_t>(x1 - x0), colour);
        for (int y = y0; y < y1; ++y)
            std::memcpy(reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + x0,
                        stretchedRow.data(), stretchedRow.size() * 4u);
        return;
    }
    // The colour channels are multiplied by a but not yet divided, so that rounding happens once,
    // on the full sum. White at ma = 128 gives a = 128, inv = 127 and r = 32640; over black that
    // ends as 128.
    const Uint32 inv = 255 - a;
    const Uint32 r = Div255(((value >> 16) & 0xFFu) * mr) * a, g = Div255(((value >> 8) & 0xFFu) * mg) * a,
                 b = Div255((value & 0xFFu) * mb) * a, alpha = 255 * a;
    for (int y = y0; y < y1; ++y) {
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        int x = x0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // Shares reach 65025 and wrap to negative shorts, but the lane arithmetic treats the bits
        // as unsigned and the sums stay below 65536.
        const __m128i share = _mm_set_epi16(static_cast<short>(alpha), static_cast<short>(r), static_cast<short>(g),
                                            static_cast<short>(b), static_cast<short>(alpha), static_cast<short>(r),
                                            static_cast<short>(g), static_cast<short>(b));
        const __m128i rest = _mm_set1_epi16(static_cast<short>(inv));
        const __m128i half = _mm_set1_epi16(128);
        auto over = [&](__m128i d) {
            __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, rest), share), half);
            return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
        };
        for (; x + 4 <= x1; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            __m128i low = over(_mm_unpacklo_epi8(d, zero)), high = over(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
        }
#endif
        // The same sums for the pixels left over from the groups of four.
        for (; x < x1; ++x) {
            const Uint32 d = to[x];
            to[x] = (Div255(alpha + (d >> 24) * inv) << 24) | (Div255(r + ((d >> 16) & 0xFFu) * inv) << 16) |
                    (Div255(g + ((d >> 8) & 0xFFu) * inv) << 8) | Div255(b + (d & 0xFFu) * inv);
        }
    }
}

PixelRect SdlRenderer::DrawArea() const {
    PixelRect area{0, 0, target->w, target->h};
    if (const auto& clip = Clip()) {
        const int left = std::max(area.x, clip->x), top = std::max(area.y, clip->y);
        // area.width and area.height serve as the right and bottom edges because the area still
        // starts at 0, 0.
        const int right = std::min(area.width, clip->x + clip->width),
                  bottom = std::min(area.height, clip->y + clip->height);
        // A clip outside the frame gives an empty area, not a negative one: with a target 100 wide
        // and a clip starting at 120, left is 120, right is 100 and the width becomes 0.
        area = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    return area;
}

void SdlRenderer::FillPendingClear() {
    if (!clearPending) return;
    // Reset before the empty test, so a clear clipped to nothing counts as done.
    clearPending = false;
    if (clearArea.Empty()) return;
    SDL_Rect rect{clearArea.x, clearArea.y, clearArea.width, clearArea.height};
    SDL_FillRect(target, &rect, clearValue);
}

void SdlRenderer::Touched() {
    // One counter serves all renderers in the process, and atomically, so two of them never hold
    // the same number.
    static std::atomic<std::uint64_t> frames{0};
    keptFrame = ++frames;
}

std::optional<std::uint64_t> SdlRenderer::KeptFrame() const {
    // A window has no number. For a surface an unchanged number means no Clear or Draw touched it
    // since; a changed one does not prove the picture differs, as Draw counts before it knows what
    // is visible.
    if (!target) return std::nullopt;
    return keptFrame;
}

// Copies one texture stretched to draw.width x draw.height onto the target without turning, sampled
// bilinearly (pixel centres onto pixel centres, the edges clamped) over the ink of the two source rows
// under each target row, then blended as Blend does.
void SdlRenderer::BlendStretched(const Texture& texture, const TextureDraw& draw) {
    const auto& sdl = static_cast<const SdlTexture&>(texture);
    const SDL_Surface& source = *sdl.pixels;
    const Uint32 mr = Channel(draw.color.r), mg = Channel(draw.color.g), mb = Channel(draw.color.b),
                 ma = Channel(draw.color.a);
    if (ma == 0) return;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    // Always filled, as this path does not test whether the copy covers the frame.
    FillPendingClear();
    const PixelRect area = DrawArea();
    const int x0 = std::max(draw.x, area.x), x1 = std::min(draw.x + draw.width, area.x + area.width);
    const int y0 = std::max(draw.y, area.y), y1 = std::min(draw.y + draw.height, area.y + area.height);
    if (x0 >= x1 || y0 >= y1) return;
    const int sw = source.w, sh = source.h;
    // The target range is not empty here, so draw.width and draw.height are positive and the
    // divisions are defined.
    const std::int64_t stepX = (static_cast<std::int64_t>(sw) << 16) / draw.width;
    const std::int64_t stepY = (static_cast<std::int64_t>(sh) << 16) / draw.height;
    const auto columns = static_cast<std::size_t>(x1 - x0);
    columnIndex.resize(columns);
    columnWeight.resize(columns);
    // Columns count from draw.x, not from the clipped edge, so clipping does not shift the
    // samples: with draw.x = -5 the first visible column is number 5.
    for (int x = x0; x < x1; ++x) {
        auto c = static_cast<std::size_t>(x - x0);
        Tap(x - draw.x, stepX, sw, columnIndex[c], columnWeight[c]);
    }
    // A texture one pixel wide or high samples its only column or row twice.
    const int lastColumn = std::max(sw - 2, 0), lastRow = std::max(sh - 2, 0);
    // Sample reads pixel i + 1, so the last source pixel is expressed as the second of the last
    // pair. With sw = 4, index 3 weight 0 becomes index 2 weight 256, the same colour.
    for (std::size_t c = 0; c < columns; ++c)
        if (columnIndex[c] > lastColumn) {
            columnIndex[c] = lastColumn;
            columnWeight[c] = sw > 1 ? 256 : 0;
        }
    stretchedRow.resize(columns);
    auto sourceRow = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) + y * source.pitch);
    };
    const bool pairs = sw > 1;  // else the one column is mixed down the rows alone
    const std::vector<RowSpan>& rows = sdl.FlatRows();
    for (int y = y0; y < y1; ++y) {
        int j = 0;
        Uint32 fy = 0;
        Tap(y - draw.y, stepY, sh, j, fy);
        // The same shift for rows: the last row becomes the lower one of the last pair, at full
        // weight.
        if (j > lastRow) {
            j = lastRow;
            fy = sh > 1 ? 256 : 0;
        }
        const int j1 = sh > 1 ? j + 1 : j;
        const RowSpan& a = rows[static_cast<std::size_t>(j)];
        const RowSpan& b = rows[static_cast<std::size_t>(j1)];
        // A row with no weight cannot add ink: at fy = 0 the lower row is ignored, at 256 the
        // upper one.
        const bool inkA = a.first < a.last && fy < 256, inkB = b.first < b.last && fy > 0;
        if (!inkA && !inkB) continue;
        int first = inkA ? a.first : b.first, last = inkA ? a.last : b.last;
        if (inkA && inkB) {
            first = std::min(a.first, b.first);
            last = std::max(a.last, b.last);
        }
        // The target columns whose taps touch [first, last).
        auto begin = std::lower_bound(columnIndex.begin(), columnIndex.end(), first - 1);
        // Both searches need columnIndex sorted, which holds because Tap grows with the column and
        // the clamps keep the order. A tap reads its index and the next pixel, so ink [10, 20) is
        // touched by indices 9 to 19.
        auto end = std::lower_bound(begin, columnIndex.end(), last);
        if (begin == end) continue;
        const auto c0 = static_cast<std::size_t>(begin - columnIndex.begin());
        const auto c1 = static_cast<std::size_t>(end - columnIndex.begin());
        // Offset by x0, so that column c indexes the target and the column tables alike.
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + x0;
        const Uint32* top = sourceRow(j);
        const Uint32* bottom = sourceRow(j1);
        auto sample = [&](std::size_t c) {
            return pairs ? Sample(top, bottom, columnIndex[c], columnWeight[c], fy) : Mix(top[0], bottom[0], fy);
        };
        // Where both rows are opaque and nothing modulates, the samples are the result.
        std::size_t o0 = c1, o1 = c1;
        if (plain) {
            const int opaqueBegin = std::max(a.opaqueBegin, b.opaqueBegin),
                      opaqueEnd = std::min(a.opaqueEnd, b.opaqueEnd);
            // Both pixels of a tap must be opaque, so a run [10, 20) serves indices 10 to 18. A
            // run of one pixel serves none, which also sends textures one pixel wide through
            // BlendRow.
            if (opaqueBegin + 1 < opaqueEnd) {
                o0 = static_cast<std::size_t>(std::lower_bound(columnIndex.begin() + static_cast<std::ptrdiff_t>(c0),
                                                               columnIndex.begin() + static_cast<std::ptrdiff_t>(c1),
                                                               opaqueBegin) -
                                              columnIndex.begin());
                o1 = static_cast<std::size_t>(std::lower_bound(columnIndex.begin() + static_cast<std::ptrdiff_t>(o0),
                                                               columnIndex.begin() + static_cast<std::ptrdiff_t>(c1),
                                                               opaqueEnd - 1) -
                                              columnIndex.begin());
            }
        }
        // The columns before the opaque part. With a tint or fade o0 is c1, so this loop and the
        // blend below handle the whole row and the later ones do nothing.
        for (std::size_t c = c0; c < o0; ++c) stretchedRow[c] = sample(c);
        BlendRow(stretchedRow.data() + c0, to + c0, static_cast<int>(o0 - c0), mr, mg, mb, ma);
        // Where the rows sampled hold one value, every sample is that value.
        std::size_t f0 = o1, f1 = o1;
        Uint32 flatValue = 0;
        if (o0 < o1 && pairs) {
            // A row without weight has no say in the value, so its runs are left out.
            const bool useA = fy<256, useB = fy> 0;
            const RowSpan& one = useA ? a : b;
            int flatBegin = one.flatBegin, flatEnd = one.flatEnd;
            flatValue = one.flatValue;
            // Two weighted rows need the same value, and then the range where both runs hold it;
            // with different values the range is made empty.
            if (useA && useB && a.flatValue == b.flatValue) {
                flatBegin = std::max(a.flatBegin, b.flatBegin);
                flatEnd = std::min(a.flatEnd, b.flatEnd);
            } else if (useA && useB) {
                flatEnd = flatBegin;
            }
            if (flatBegin + 1 < flatEnd) {
                const auto from = columnIndex.begin() + static_cast<std::ptrdiff_t>(o0);
                const auto to = columnIndex.begin() + static_cast<std::ptrdiff_t>(o1);
                const auto first = std::lower_bound(from, to, flatBegin);
                f0 = static_cast<std::size_t>(first - columnIndex.begin());
                f1 = static_cast<std::size_t>(std::lower_bound(first, to, flatEnd - 1) - columnIndex.begin());
                // Without a flat column both marks go to o1, so the first loop below samples the
                // whole opaque part and the second none of it.
                if (f1 <= f0) f0 = f1 = o1;
            }
        }
        for (std::size_t c = o0; c < std::min(f0, o1); ++c) to[c] = sample(c);
        if (f0 < f1) std::fill(to + f0, to + f1, flatValue);
        for (std::size_t c = std::max(f1, o0); c < o1; ++c) to[c] = sample(c);
        for (std::size_t c = o1; c < c1; ++c) stretchedRow[c] = sample(c);
        // The translucent columns right of the opaque part, blended like those on its left.
        BlendRow(stretchedRow.data() + o1, to + o1, static_cast<int>(c1 - o1), mr, mg, mb, ma);
    }
}

// Copies one texture onto the target without turning: transparent ends of rows are skipped and
// the opaque run of a row is copied as is when nothing modulates it.
void SdlRenderer::Blend(const Texture& texture, const TextureDraw& draw) {
    const auto& sdl = static_cast<const SdlTexture&>(texture);
    const SDL_Surface& source = *sdl.pixels;
    const Uint32 mr = Channel(draw.color.r), mg = Channel(draw.color.g), mb = Channel(draw.color.b),
                 ma = Channel(draw.color.a);
    if (ma == 0) return;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    if (clearPending) {
        // An opaque copy over the whole frame makes the clear unnecessary.
        bool covers = !Clip() && draw.x <= 0 && draw.y <= 0 && draw.x + source.w >= target->w &&
                      draw.y + source.h >= target->h;
        // A tint is allowed here, unlike a fade: the tinted pixels are still opaque and replace
        // the clear completely.
        if (!(covers && sdl.opaque && ma == 255)) FillPendingClear();
        clearPending = false;
    }
    const PixelRect area = DrawArea();
    const int left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
    int y0 = std::max(draw.y, top), y1 = std::min(draw.y + source.h, bottom);
    // Only a copy without tint or fade copies opaque runs as they are.
    const std::vector<RowSpan>& rows = plain ? sdl.OpaqueRows() : sdl.rows;
    for (int y = y0; y < y1; ++y) {
        const RowSpan& span = rows[static_cast<std::size_t>(y - draw.y)];
        // The row's ink in target columns, cut to the area; clear pixels at the ends are never
        // read.
        int begin = std::max(draw.x + span.first, left), end = std::min(draw.x + span.last, right);
        if (begin >= end) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) +
                                                          (y - draw.y) * source.pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        auto from = [&](int x) { return row + (x - draw.x); };  // the source pixel under target column x
        // Clamped so that a run outside the visible part becomes empty. With draw.x = 10, ink [2,
        // 30), opaque [5, 20) and the area starting at 20, the copy covers columns 20 to 29 and
        // the blend 30 to 39.
        int opaqueBegin = std::clamp(draw.x + span.opaqueBegin, begin, end);
        int opaqueEnd = std::clamp(draw.x + span.opaqueEnd, opaqueBegin, end);
        if (!plain || opaqueBegin == opaqueEnd) {
            BlendRow(from(begin), to + begin, end - begin, mr, mg, mb, ma);
            continue;
        }
        BlendRow(from(begin), to + begin, opaqueBegin - begin, mr, mg, mb, ma);
        // For opaque, unmodulated pixels BlendRow would return the source itself, so copying gives
        // the same result for less work.
        std::memcpy(to + opaqueBegin, from(opaqueBegin), static_cast<std::size_t>(opaqueEnd - opaqueBegin) * 4u);
        BlendRow(from(opaqueEnd), to + opaqueEnd, end - opaqueEnd, mr, mg, mb, ma);
    }
}

void SdlRenderer::Present() {
    if (target) {
        // The finished frame stays in the surface, where SavePng and ReadFrame find it.
        Flush();
        return;
    }
    SDL_RenderPresent(renderer);
}

platform::Status SdlRenderer::SavePng(const std::string& path) {
    if (!target) return Renderer::SavePng(path);
    Flush();
    // The PNG writer takes RGBA bytes: the frame is reordered in place for it and back, so that the
    // writer makes no copy of it.
    auto swapRedBlue = [this] {
        for (int y = 0; y < target->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
            for (int x = 0; x < target->w; ++x) {
                const Uint32 p = row[x];
                // Alpha and green stay while red and blue trade places: 0xFF112233 becomes
                // 0xFF332211. Doing it twice restores the pixel.
                row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
    };
    // Made before the swap, so that a failure returns with the frame untouched.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!view) return platform::Status::Failure(SDL_GetError());
    swapRedBlue();
    bool ok = IMG_SavePNG(view, path.c_str()) == 0;
    // The error text is taken right after the save, before other SDL calls could replace it.
    platform::Status saved = ok ? platform::Success() : platform::Status::Failure(SDL_GetError());
    // Runs after a failed save too, or the frame would keep red and blue exchanged.
    swapRedBlue();
    SDL_FreeSurface(view);
    return saved;
}

bool SdlRenderer::ReadFrame(FrameImage& out) {
    if (target) {
        // The postponed clear and queued draws must be in the surface before it is copied.
        Flush();
        out.width = target->w;
        out.height = target->h;
        out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        // Copied row by row because the surface's rows may be padded, while the output is packed
        // at width * 4 bytes.
        for (int y = 0; y < target->h; ++y)
            std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
                        static_cast<const Uint8*>(target->pixels) + y * target->pitch,
                        static_cast<std::size_t>(out.width) * 4u);
        return true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // On failure `out` already has its new size, so its content counts only when true is returned.
    // SDL leaves a window's back buffer undefined after presenting, so the frame is to be read
    // before Present.
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) == 0;
}

}  // namespace engine::render::sdl
