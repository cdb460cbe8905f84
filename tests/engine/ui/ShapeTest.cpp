/*
 * Draws single shapes with a software renderer and checks the resulting pixels, then checks how
 * often a shape is rasterised. The first test runs a table of cases, each with a setup function
 * and a list of pixels with expected colours. The second counts misses in the renderer's texture
 * cache while the look of one shape changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "DrawableTestFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Shape.h"

using namespace engine;
using ui::Shape;

namespace {

struct Rgb {
    int r, g, b;
};

// Pixel rows count downwards from the top, so y = 541 is near the shape's upper edge and y = 738
// near its lower one.
struct Probe {
    int x, y;  // pixels
    Rgb expected;
};

// Each case draws one shape over a 400 x 200 node centred at (360, 640) — pixels 160..560 x 540..740 —
// and probes pixels against the expected colours (black is the background).
struct Case {
    const char* name;
    std::function<void(Shape&)> setup;
    std::vector<Probe> probes;
};

TEST(ShapeTest, FillsCornersGradientsAndStrokes) {
    const Rgb white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255};
    const Case cases[] = {
        {"square rectangle",
         [](Shape&) {},
         {{162, 542, white}, {557, 737, white}, {360, 640, white}, {158, 640, black}}},
        {"rounded rectangle",
         [](Shape& s) { s.cornerRadius = 40; },
         {{163, 543, black}, {557, 737, black}, {360, 542, white}, {162, 640, white}, {360, 640, white}}},
        {"ellipse",
         [](Shape& s) { s.shape = ui::ShapeKind::Ellipse; },
         {{170, 550, black}, {550, 730, black}, {163, 640, white}, {360, 543, white}, {360, 640, white}}},
        {"gradient left to right",
         [](Shape& s) {
             s.color = {1, 0, 0, 1};
             s.gradient = true;
             s.gradientColor = {0, 0, 1, 1};
             // Angle 0 runs from color on the left to gradientColor on the right. Pixel 360 is
             // halfway between 160 and 560, hence the even mix.
             s.gradientAngle = 0;
         },
         {{161, 640, red}, {558, 640, blue}, {360, 640, {128, 0, 128}}, {360, 545, {128, 0, 128}}}},
        {"gradient bottom to top",
         [](Shape& s) {
             s.color = {1, 0, 0, 1};
             s.gradient = true;
             s.gradientColor = {0, 0, 1, 1};
             // At 90 degrees color starts at the bottom edge, so the lower probe is red and the
             // upper one blue.
             s.gradientAngle = 90;
         },
         {{360, 738, red}, {360, 541, blue}, {200, 640, {128, 0, 128}}}},
        {"stroke inside the edge",
         [](Shape& s) {
             s.color = {0, 0, 1, 1};
             // The stroke takes up pixels 160 to 170 on the left: 168 is still red, 175 is fill,
             // and 157 lies outside and stays black.
             s.strokeWidth = 10;
             s.strokeColor = {1, 0, 0, 1};
         },
         {{161, 640, red}, {168, 640, red}, {360, 541, red}, {175, 640, blue}, {360, 640, blue}, {157, 640, black}}},
        {"translucent fill",
         [](Shape& s) {
             s.color = {1, 1, 1, 0.5f};
         },
         {{360, 640, {128, 128, 128}}}},
    };
    for (const Case& c : cases) {
        // A new frame for each case, so no earlier shape is left under the probes.
        DrawableTestFrame view;
        auto& shape = view.Add("Shape", {0, 0, 0}, {400, 200}).AddComponent<Shape>();
        c.setup(shape);
        auto& frame = view.Render();
        for (const Probe& p : c.probes) {
            std::uint32_t pixel = frame.At(p.x, p.y);
            Rgb got{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                    static_cast<int>(pixel & 0xFF)};
            // Eight steps per channel leave room for rounding, such as half of 255 being 127.5,
            // and for probes slightly inside a gradient's end.
            bool near = std::abs(got.r - p.expected.r) <= 8 && std::abs(got.g - p.expected.g) <= 8 &&
                        std::abs(got.b - p.expected.b) <= 8;
            EXPECT_TRUE(near) << c.name << " at " << p.x << "," << p.y << ": got (" << got.r << "," << got.g << ","
                              << got.b << ") expected (" << p.expected.r << "," << p.expected.g << "," << p.expected.b
                              << ")";
        }
    }
}

TEST(ShapeTest, RasterisesOncePerLookAndSize) {
    // 1080 pixels over 720 units is 1.5 pixels per unit, so the 100 x 40 shape is cached as 150 x
    // 60 pixels of four bytes, 36,000 in all.
    DrawableTestFrame view(1080, 1920);
    auto& shape = view.Add("Shape", {0, 0, 0}, {100, 40}).AddComponent<Shape>();
    shape.cornerRadius = 10;
    auto& cache = view.renderer->Textures();
    view.Render();
    view.Render();
    EXPECT_EQ(cache.Misses(), 1u);
    EXPECT_EQ(cache.Bytes(), 150u * 60u * 4u) << "rasterised at the drawn pixel size";
    shape.GetNode().tint = {1, 1, 1, 0.5f};
    view.Render();
    EXPECT_EQ(cache.Misses(), 1u) << "a tint does not rasterise again";
    // The fill colour is part of the cached picture, unlike the node's tint, so this change costs
    // a second miss.
    shape.color = {1, 0, 0, 1};
    view.Render();
    EXPECT_EQ(cache.Misses(), 2u);
}

}  // namespace
