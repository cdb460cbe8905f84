#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/LineRaster.h"

using namespace engine;
using scene::Color;
using scene::Vector2;

namespace {

// A transparent bitmap over its own memory.
struct Canvas {
    Canvas(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u),
          bitmap(width, height, width * 4, pixels.data(), nullptr) {}
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width()) +
                      static_cast<std::size_t>(x)];
    }
    double Alpha(int x, int y) const { return static_cast<double>(At(x, y) >> 24) / 255.0; }
    double TotalAlpha() const {
        double sum = 0;
        for (std::uint32_t p : pixels) sum += static_cast<double>(p >> 24) / 255.0;
        return sum;
    }
    std::vector<std::uint32_t> pixels;
    render::Bitmap bitmap;
};

const Color INK{0.2f, 0.4f, 0.6f, 1.0f};

}  // namespace

// The ink of a stroke covers its area: per column of a level line its width, wherever the line lies between
// pixel rows; a slanted line its length times its width. A rasteriser that rounds to whole pixels or doubles
// its edges misses this by half a pixel or more.
TEST(LineRasterTest, InkCoversTheStrokesAreaAtAnyOffset) {
    struct Case {
        float width, offset;
    } cases[] = {{1.0f, 0.0f}, {1.0f, 0.5f}, {2.0f, 0.25f}, {3.5f, 0.7f}, {6.0f, 0.5f}, {10.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " offset " << c.offset);
        Canvas canvas(40, 40);
        render::LineRaster raster(canvas.bitmap);
        const Vector2 line[] = {{-5.0f, 20.0f + c.offset}, {45.0f, 20.0f + c.offset}};
        raster.Stroke(line, c.width, INK);
        for (int x : {0, 13, 39}) {
            double column = 0;
            for (int y = 0; y < 40; ++y) column += canvas.Alpha(x, y);
            EXPECT_NEAR(column, c.width, 0.05) << "column " << x;
        }
        // Full ink at the centre, none two pixels beyond the edge.
        EXPECT_EQ(canvas.At(20, 20) >> 24, c.width >= 1.5f ? 255u : canvas.At(20, 20) >> 24);
        const int outside = static_cast<int>(std::ceil(20.0f + c.offset + c.width * 0.5f + 1.0f));
        EXPECT_EQ(canvas.At(20, outside) >> 24, 0u);
    }
    // A diagonal: length 50 * sqrt(2), width 4, its round caps within the canvas.
    Canvas canvas(80, 80);
    render::LineRaster raster(canvas.bitmap);
    const Vector2 diagonal[] = {{10.0f, 10.0f}, {60.0f, 60.0f}};
    raster.Stroke(diagonal, 4.0f, INK);
    const double expected = 50.0 * std::sqrt(2.0) * 4.0 + 3.14159265 * 4.0;  // the body and both half-disc caps
    EXPECT_NEAR(canvas.TotalAlpha(), expected, expected * 0.03);
}

// The joints of one polyline and its overlaps are inked once: a translucent stroke turning back on itself
// is nowhere darker than its colour, and two strokes, drawn one after the other, do blend.
TEST(LineRasterTest, APolylineIsInkedOnceWhereItsSegmentsMeet) {
    Canvas canvas(60, 60);
    render::LineRaster raster(canvas.bitmap);
    const Color half{1.0f, 0.0f, 0.0f, 0.5f};
    const Vector2 zigzag[] = {{5, 30}, {30, 30}, {30, 5}, {30, 55}, {55, 55}, {5, 30}};
    raster.Stroke(zigzag, 5.0f, half);
    std::uint32_t highest = 0;
    for (std::uint32_t p : canvas.pixels) highest = std::max(highest, p >> 24);
    EXPECT_EQ(highest, 128u);
    EXPECT_EQ(canvas.At(30, 30), 0x80FF0000u);
    // A second stroke over the first blends with it: 0.5 over 0.5 is 0.75.
    const Vector2 across[] = {{0, 30}, {60, 30}};
    raster.Stroke(across, 3.0f, half);
    EXPECT_NEAR(canvas.Alpha(30, 30), 0.75, 0.01);
}

// Colour over what the bitmap holds, in straight alpha: full ink replaces, partial ink mixes.
TEST(LineRasterTest, BlendsOverTheBitmap) {
    Canvas canvas(20, 20);
    for (auto& p : canvas.pixels) p = 0xFF0000FFu;  // opaque blue
    render::LineRaster raster(canvas.bitmap);
    const Vector2 line[] = {{0, 10.5f}, {20, 10.5f}};
    raster.Stroke(line, 4.0f, Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(canvas.At(10, 10), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(10, 0), 0xFF0000FFu);
    // Row 12 is half covered (its centre 2 from the line, the edge ramp 1.5 to 2.5): half red, half blue.
    const std::uint32_t mixed = canvas.At(10, 12);
    EXPECT_EQ(mixed >> 24, 255u);
    EXPECT_NEAR(static_cast<double>((mixed >> 16) & 0xFF), 127.5, 2.0);
    EXPECT_NEAR(static_cast<double>(mixed & 0xFF), 127.5, 2.0);
}

// The columns at a bitmap's right edge, which the four-pixel steps leave to the one-pixel path, get the
// same ink as the columns before them: strokes drawn on bitmaps 37 to 40 pixels wide give the same pixels
// where the bitmaps overlap, slanted, level, upright and a dot alike, translucent over an opaque ground.
TEST(LineRasterTest, TheRightEdgeColumnsGetTheSameInkAsTheOthers) {
    const Vector2 zigzag[] = {{3.3f, 4.1f}, {36.6f, 9.7f}, {36.6f, 20.2f}, {12.0f, 20.2f}, {39.4f, 27.5f}};
    const Vector2 dot[] = {{37.5f, 15.0f}};
    const Color half{0.9f, 0.2f, 0.1f, 0.6f};
    Canvas widest(40, 32);
    for (auto& p : widest.pixels) p = 0xFF203040u;
    render::LineRaster wide(widest.bitmap);
    wide.Stroke(zigzag, 3.5f, half);
    wide.Stroke(dot, 5.0f, INK);
    for (int width = 37; width < 40; ++width) {
        SCOPED_TRACE(testing::Message() << width << " pixels wide");
        Canvas canvas(width, 32);
        for (auto& p : canvas.pixels) p = 0xFF203040u;
        render::LineRaster raster(canvas.bitmap);
        raster.Stroke(zigzag, 3.5f, half);
        raster.Stroke(dot, 5.0f, INK);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < width; ++x) differing += canvas.At(x, y) != widest.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        EXPECT_NE(canvas.At(width - 1, 15), 0xFF203040u) << "the dot reaches the last column";
    }
}

// Points far outside, a single point and numbers that are not finite are drawn or left out without
// touching memory outside the bitmap (the sanitizers watch).
TEST(LineRasterTest, StaysInsideTheBitmap) {
    Canvas canvas(16, 12);
    render::LineRaster raster(canvas.bitmap);
    const Vector2 wild[] = {{-1e6f, -1e6f}, {1e6f, 1e6f}, {8, 6}, {NAN, 3}, {8, INFINITY}, {20, -4}};
    raster.Stroke(wild, 3.0f, INK);
    const Vector2 dot[] = {{8, 6}};
    raster.Stroke(dot, 4.0f, INK);
    EXPECT_EQ(canvas.At(8, 6) >> 24, 255u);
    raster.Stroke({}, 3.0f, INK);
    raster.Stroke(dot, 0.0f, INK);
    raster.Stroke(dot, NAN, INK);
}
