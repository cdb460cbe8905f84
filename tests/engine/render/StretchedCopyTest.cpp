#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/sdl/SdlBitmap.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// An opaque picture of flat runs and edges: a dark frame two pixels wide around a white field, a red
// band across some rows and a gradient column.
SDL_Surface* Picture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = 0xFFFFFFFFu;
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)
                p = 0xFF2B2A33u;
            else if (y >= h / 3 && y < h / 3 + 3)
                p = 0xFFE04040u;
            else if (x == w / 2)
                p = 0xFF000000u | (static_cast<std::uint32_t>(y * 255 / h) * 0x010101u);
            row[x] = p;
        }
    }
    return s;
}

std::uint32_t At(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// The channel c (0 blue .. 3 alpha) of a bilinear sample at pixel-centre coordinates, edges clamped.
double Bilinear(const SDL_Surface& s, double sx, double sy, int c) {
    sx = std::clamp(sx, 0.0, static_cast<double>(s.w - 1));
    sy = std::clamp(sy, 0.0, static_cast<double>(s.h - 1));
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int x1 = std::min(x0 + 1, s.w - 1), y1 = std::min(y0 + 1, s.h - 1);
    const double fx = sx - x0, fy = sy - y0;
    auto ch = [&](int x, int y) { return static_cast<double>((At(s, x, y) >> (8 * c)) & 0xFFu); };
    return (ch(x0, y0) * (1 - fx) + ch(x1, y0) * fx) * (1 - fy) + (ch(x0, y1) * (1 - fx) + ch(x1, y1) * fx) * fy;
}

// A stretched copy matches a straight bilinear stretch to within the rounding of fixed-point taps:
// runs of one value filled at once must not reach past their edges.
TEST(StretchedCopyTest, MatchesABilinearStretchAtEverySize) {
    const int sw = 40, sh = 30;
    struct Case {
        int width, height;
    } cases[] = {{17, 13}, {39, 29}, {41, 31}, {55, 41}, {80, 60}, {121, 90}, {40, 7}, {9, 30}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        auto renderer = render::sdl::SdlRenderer::CreateSoftware(k.width + 6, k.height + 6);
        SDL_Surface* source = Picture(sw, sh);
        SDL_Surface* reference = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
        std::unique_ptr<render::Texture> texture = renderer->AdoptTexture(render::sdl::BitmapFromSurface(source));
        ASSERT_TRUE(texture);
        renderer->Clear({0.0f, 0.0f, 0.0f, 1.0f});
        render::TextureDraw draw;
        draw.x = 3;
        draw.y = 3;
        draw.width = k.width;
        draw.height = k.height;
        renderer->Draw(*texture, draw);
        render::FrameImage frame;
        ASSERT_TRUE(renderer->ReadFrame(frame));
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const double sx = (x + 0.5) * sw / k.width - 0.5, sy = (y + 0.5) * sh / k.height - 0.5;
                for (int c = 0; c < 4; ++c) {
                    const int want = static_cast<int>(std::lround(Bilinear(*reference, sx, sy, c)));
                    const int got = static_cast<int>((frame.At(x + 3, y + 3) >> (8 * c)) & 0xFFu);
                    ASSERT_LE(std::abs(got - want), 3) << "pixel " << x << "," << y << " channel " << c;
                }
            }
        // Outside the copy the frame is untouched.
        EXPECT_EQ(frame.At(1, 1), 0xFF000000u);
        EXPECT_EQ(frame.At(k.width + 4, k.height + 4), 0xFF000000u);
        SDL_FreeSurface(reference);
    }
}

}  // namespace
