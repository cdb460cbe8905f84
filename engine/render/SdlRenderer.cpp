/*
 * Draws textures and reads frames through one of two routes, picked by whether `target` is set.
 * Without it, calls go to an SDL renderer for a window. With it, upright draws are blended by the
 * CPU straight into the target surface, while turned or flipped ones go through an SDL software
 * renderer on the same surface. Two flags keep these writers in order: `clearPending` holds back a
 * clear until something needs it, and `queued` says SDL may still hold draws that must reach the
 * surface before it is touched directly. Present and ReadFrame settle both.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

namespace {

// Clamps before rounding, so tints above 1 or below 0 cannot wrap around in a byte; 0.392 becomes
// 99.96 and then 100.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// x / 255 rounded, for x up to 255 * 255.
inline Uint32 Div255(Uint32 x) {
    // Gives the rounded quotient without a division. For 128 * 255 = 32640 the sum is 32768, its
    // high byte 128 is added, and 32896 >> 8 is 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The span of a texture row that has ink, and its longest fully opaque run (empty when begin == end).
struct RowSpan {
    // All four columns count from the texture's left edge. A row without ink ends with first ==
    // last == width, so Blend finds nothing to draw in it.
    int first = 0;  // ink in [first, last)
    int last = 0;
    int opaqueBegin = 0;
    int opaqueEnd = 0;
};

// A texture of this backend: the straight-alpha ARGB pixels with their row spans (headless) and/or
// an SDL texture.
class SdlTexture : public Texture {
public:
    // Takes ownership of both handles. Scan reads the pixels as 32-bit values with alpha in the
    // top byte, so the surface has to be ARGB8888, as CreateTexture makes it.
    SdlTexture(int width, int height, SDL_Surface* pixels, SDL_Texture* texture)
        : Texture(width, height), pixels(pixels), texture(texture) {
        if (pixels) Scan();
    }
    ~SdlTexture() override {
        if (texture) SDL_DestroyTexture(texture);
        if (pixels) SDL_FreeSurface(pixels);
    }
    // The SDL texture, made on first need from the pixels (headless turned copies).
    SDL_Texture* Sdl(SDL_Renderer* renderer) const {
        // A failed creation leaves the handle null, so the next draw tries again. The member is
        // mutable because drawing sees a const texture.
        if (!texture && pixels) {
            texture = SDL_CreateTextureFromSurface(renderer, pixels);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
        return texture;
    }
    SDL_Surface* pixels;
    mutable SDL_Texture* texture;
    std::vector<RowSpan> rows;
    // Means something only when there are pixels: without them no scan runs and it keeps its
    // initial true.
    bool opaque = true;  // every pixel has alpha 255

private:
    void Scan() {
        rows.resize(static_cast<std::size_t>(pixels->h));
        for (int y = 0; y < pixels->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
            RowSpan& span = rows[static_cast<std::size_t>(y)];
            int w = pixels->w;
            while (span.first < w && (row[span.first] >> 24) == 0) ++span.first;
            span.last = w;
            while (span.last > span.first && (row[span.last - 1] >> 24) == 0) --span.last;
            // Looks for opaque runs between the inked ends. Alphas 0, 128, 255, 255, 0 give ink
            // [1, 4) and the opaque run [2, 4).
            for (int x = span.first; x < span.last;) {
                if ((row[x] >> 24) != 255) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < span.last && (row[end] >> 24) == 255) ++end;
                // Strictly longer, so of two equal runs the left one is kept.
                if (end - x > span.opaqueEnd - span.opaqueBegin) {
                    span.opaqueBegin = x;
                    span.opaqueEnd = end;
                }
                x = end;
            }
            // A single row that is not one opaque run from edge to edge is enough to make the
            // whole texture not opaque.
            if (span.first != 0 || span.last != w || span.opaqueBegin != 0 || span.opaqueEnd != w) opaque = false;
        }
    }
};

// Straight-alpha "over" of n source pixels onto n target pixels, the source multiplied by the
// modulation (0..255 per channel). The target is taken as opaque for the colour (frames start with
// an opaque clear); its alpha accumulates. Both paths compute the same rounded values.
void BlendRow(const Uint32* from, Uint32* to, int n, Uint32 mr, Uint32 mg, Uint32 mb, Uint32 ma) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The arguments run from the highest lane down, so this matches pixels unpacked as b, g, r, a
    // from the lowest lane up.
    const __m128i modulation = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                                             static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                                             static_cast<short>(mg), static_cast<short>(mb));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    auto div255 = [&](__m128i x) {
        // Fits unsigned 16-bit lanes: the largest product 65025 plus 128 is 65153, and adding its
        // high byte 254 gives 65407, still below 65536.
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    auto two = [&](__m128i s, __m128i d) {  // two pixels as 16-bit lanes b g r a b g r a
        s = div255(_mm_mullo_epi16(s, modulation));
        // Spreads each pixel's modulated alpha over its four lanes, so one multiplication weights
        // all its channels.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i inv = _mm_sub_epi16(full, a);
        // Puts 255 in the source's alpha lane, so the colour formula below also yields the
        // accumulated alpha, 255 * a + d * (255 - a). As the two weights add up to 255, the sum
        // cannot exceed 65025.
        s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), alphaFull);
        return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)));
    };
    for (; i + 4 <= n; i += 4) {
        // Unaligned loads and stores are needed because a row may start at any column after
        // clipping.
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        __m128i low = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i high = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    // Finishes the up to three pixels left by the vector loop, or the whole row where SSE2 is not
    // available.
    for (; i < n; ++i) {
        const Uint32 s = from[i];
        const Uint32 a = Div255((s >> 24) * ma);
        // Skipping changes nothing in the result: with a weight of 0 the formula returns the
        // target pixel exactly, which is what the vector path stores.
        if (a == 0) continue;
        const Uint32 r = Div255(((s >> 16) & 0xFFu) * mr), g = Div255(((s >> 8) & 0xFFu) * mg), b = Div255((s & 0xFFu) * mb);
        const Uint32 d = to[i], inv = 255 - a;
        const Uint32 outA = Div255(255 * a + (d >> 24) * inv);
        // For example, red 200 at alpha 128 over red 100 is 200 * 128 + 100 * 127 = 38300, which
        // gives 150.
        const Uint32 outR = Div255(r * a + ((d >> 16) & 0xFFu) * inv);
        const Uint32 outG = Div255(g * a + ((d >> 8) & 0xFFu) * inv);
        const Uint32 outB = Div255(b * a + (d & 0xFFu) * inv);
        to[i] = (outA << 24) | (outR << 16) | (outG << 8) | outB;
    }
}

}  // namespace

// Owns both handles from here on. A null target selects the window route throughout the class.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer(renderer), target(target) {}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Falls back to SDL's software driver when no accelerated one can be had; that second attempt
    // does not ask for vsync.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
    // The upper bound also keeps the byte size within an int: 16384 * 16384 * 4 is 2^30.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("software renderer size out of range: " + std::to_string(width) + "x" +
                                 std::to_string(height));
    // The same format CreateTexture converts to, so Blend can copy pixels without translating
    // them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("no surface for the software renderer: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // No SdlRenderer owns the surface yet, so it has to be freed before throwing.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    // The order matters: an SDL texture belongs to its renderer, so the caches are released while
    // that still exists, and the renderer goes before the surface it draws into.
    ReleaseCaches();
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
}

int SdlRenderer::PixelWidth() const {
    if (target) return target->w;
    // A logical size replaces the window's real output size for callers, since SDL then scales the
    // drawing coordinates itself.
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
    // A surface keeps the size it was created with. For a window, 0 by 0 turns logical scaling off
    // and the size queries return to the real output.
    if (target) return;
    logicalWidth = std::max(0, width);
    logicalHeight = std::max(0, height);
    SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface& pixels) {
    if (target) {
        // Keeps a converted copy of its own, so the caller's surface is not needed afterwards. No
        // SDL texture is made here; a turned or flipped draw makes it later.
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!copy) return nullptr;
        return std::make_unique<SdlTexture>(copy->w, copy->h, copy, nullptr);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, &pixels);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(pixels.w, pixels.h, nullptr, texture);
}

void SdlRenderer::Flush() {
    // The fill cannot wipe out queued draws: Clear flushes them before it sets the flag, and Draw
    // calls Flush before it queues a new one.
    if (clearPending) {
        SDL_FillRect(target, nullptr, clearValue);
        clearPending = false;
    }
    if (queued) SDL_RenderFlush(renderer);
    queued = false;
}

void SdlRenderer::Clear(scene::Color color) {
    if (target) {
        // Draws from before the clear must run now; left queued, they would appear on top of it at
        // the next flush.
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
        // Filled on the first draw, unless that draw covers the frame with opaque pixels.
        clearValue = SDL_MapRGBA(target->format, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
        clearPending = true;
        return;
    }
    SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(renderer);
}

void SdlRenderer::Draw(const Texture& texture, const TextureDraw& draw) {
    // The cast is unchecked, so the texture must come from this backend.
    const auto& sdl = static_cast<const SdlTexture&>(texture);
    if (draw.color.a <= 0.0f) return;
    if (target && sdl.pixels && draw.angle == 0.0f && !draw.flipX) {
        // Earlier turned draws have to land first, or they would cover the pixels Blend is about
        // to write.
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
        Blend(texture, draw);
        return;
    }
    if (target) Flush();
    SDL_Texture* handle = sdl.Sdl(renderer);
    if (!handle) return;
    // Modulation is state of the SDL texture and outlasts the draw, so it is set anew each time;
    // the same texture may be drawn with another tint next.
    SDL_SetTextureColorMod(handle, Channel(draw.color.r), Channel(draw.color.g), Channel(draw.color.b));
    SDL_SetTextureAlphaMod(handle, Channel(draw.color.a));
    SDL_Rect destination{draw.x, draw.y, texture.Width(), texture.Height()};
    if (const auto& clip = Clip()) {
        SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(renderer, &rect);
    } else {
        // Removes the clip a previous draw may have left in the renderer.
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    // The null centre makes the texture turn about its own middle. SDL takes the angle in degrees,
    // clockwise.
    SDL_RenderCopyEx(renderer, handle, nullptr, &destination, draw.angle, nullptr,
                     draw.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    queued = target != nullptr;
}

// Copies one texture onto the target without turning: transparent ends of rows are skipped and
// the opaque run of a row is copied as is when nothing modulates it.
void SdlRenderer::Blend(const Texture& texture, const TextureDraw& draw) {
    const auto& sdl = static_cast<const SdlTexture&>(texture);
    const SDL_Surface& source = *sdl.pixels;
    const Uint32 mr = Channel(draw.color.r), mg = Channel(draw.color.g), mb = Channel(draw.color.b),
                 ma = Channel(draw.color.a);
    // Draw lets through tiny alphas that round to 0, such as 0.001. Returning here leaves a
    // pending clear pending for the next draw.
    if (ma == 0) return;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    if (clearPending) {
        // An opaque copy over the whole frame makes the clear unnecessary.
        bool covers = !Clip() && draw.x <= 0 && draw.y <= 0 && draw.x + source.w >= target->w &&
                      draw.y + source.h >= target->h;
        if (!(covers && sdl.opaque && ma == 255)) SDL_FillRect(target, nullptr, clearValue);
        clearPending = false;
    }
    int left = 0, top = 0, right = target->w, bottom = target->h;
    if (const auto& clip = Clip()) {
        left = std::max(left, clip->x);
        top = std::max(top, clip->y);
        right = std::min(right, clip->x + clip->width);
        bottom = std::min(bottom, clip->y + clip->height);
    }
    // Rows outside the target or clip are cut here. With draw.y = -3 and no clip the loop starts
    // at y = 0, which reads source row 3.
    int y0 = std::max(draw.y, top), y1 = std::min(draw.y + source.h, bottom);
    for (int y = y0; y < y1; ++y) {
        const RowSpan& span = sdl.rows[static_cast<std::size_t>(y - draw.y)];
        // Moves the inked span to target columns and cuts it to the visible ones.
        int begin = std::max(draw.x + span.first, left), end = std::min(draw.x + span.last, right);
        if (begin >= end) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) + (y - draw.y) * source.pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        auto from = [&](int x) { return row + (x - draw.x); };  // the source pixel under target column x
        // The clamps keep begin <= opaqueBegin <= opaqueEnd <= end, so the three parts below meet
        // without gap or overlap. With draw.x = 10, ink [2, 30), opaque [5, 20) and a clip from
        // column 18, they are 0 blended, 12 copied and 10 blended pixels.
        int opaqueBegin = std::clamp(draw.x + span.opaqueBegin, begin, end);
        int opaqueEnd = std::clamp(draw.x + span.opaqueEnd, opaqueBegin, end);
        if (!plain || opaqueBegin == opaqueEnd) {
            BlendRow(from(begin), to + begin, end - begin, mr, mg, mb, ma);
            continue;
        }
        BlendRow(from(begin), to + begin, opaqueBegin - begin, mr, mg, mb, ma);
        // At alpha 255 without a tint, blending would give the source pixel itself, so the copy
        // has the same result.
        std::memcpy(to + opaqueBegin, from(opaqueBegin), static_cast<std::size_t>(opaqueEnd - opaqueBegin) * 4u);
        BlendRow(from(opaqueEnd), to + opaqueEnd, end - opaqueEnd, mr, mg, mb, ma);
    }
}

void SdlRenderer::Present() {
    if (target) {
        // There is nothing to show for a surface; this only makes its pixels complete.
        Flush();
        return;
    }
    SDL_RenderPresent(renderer);
}

bool SdlRenderer::ReadFrame(FrameImage& out) {
    if (target) {
        Flush();
        out.width = target->w;
        out.height = target->h;
        out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        // Copies row by row because a surface's pitch may be larger than its width in bytes, while
        // the output is packed.
        for (int y = 0; y < target->h; ++y)
            std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
                        static_cast<const Uint8*>(target->pixels) + y * target->pitch,
                        static_cast<std::size_t>(out.width) * 4u);
        return true;
    }
    // Uses the real output size, not the logical one. The frame has to be read before Present,
    // after which SDL no longer guarantees the back buffer's contents.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) == 0;
}

}  // namespace engine::render
