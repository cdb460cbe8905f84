#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/LineChart.h"

using namespace engine;
using scene::Color;
using scene::Node;

namespace {

// A chart of 400 x 200 layout units in the middle of a 720-unit-wide screen of `pixelWidth` pixels, over black.
struct ChartRig {
    explicit ChartRig(int pixelWidth) : pixelWidth(pixelWidth) {
        const int pixelHeight = pixelWidth * 16 / 9;
        tree.SetScreenSize({720.0f, 1280.0f});
        scenes.background = Color{0.0f, 0.0f, 0.0f, 1.0f};
        renderer = render::sdl::SdlRenderer::CreateSoftware(pixelWidth, pixelHeight);
        auto node = std::make_unique<Node>("Chart");
        node->size = {400.0f, 200.0f};
        chart = &node->AddComponent<ui::LineChart>();
        tree.SceneRoot().AddChild(std::move(node));
    }
    render::FrameImage Frame() {
        scenes.Render(tree, *renderer);
        render::FrameImage frame;
        EXPECT_TRUE(renderer->ReadFrame(frame));
        return frame;
    }
    // The pixel under a local point of the chart (its centre at the screen's).
    std::pair<int, int> Pixel(scene::Vector2 local) const {
        const float perUnit = static_cast<float>(pixelWidth) / 720.0f;
        return {static_cast<int>(std::floor(static_cast<float>(pixelWidth) * 0.5f + local.x * perUnit)),
                static_cast<int>(std::floor(static_cast<float>(pixelWidth) * 16.0f / 9.0f * 0.5f - local.y * perUnit))};
    }
    int pixelWidth;
    scene::SceneTree tree;
    render::SceneRenderer scenes;
    std::unique_ptr<render::sdl::SdlRenderer> renderer;
    ui::LineChart* chart = nullptr;
};

int Red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

}  // namespace

// The values map onto the plotted area: the first step at the left, the last at the right, the range from
// bottom to top, inset by half a line plus one unit so that the caps stay inside.
TEST(LineChartTest, PlacesValuesOnThePlottedArea) {
    ChartRig rig(720);
    ui::LineChart& chart = *rig.chart;
    chart.lineWidth = 4.0f;
    chart.SetData({{Color{1, 0, 0, 1}, {0, 50, 100}}}, 0.0, 100.0, {});
    EXPECT_EQ(chart.Length(), 3u);
    const float inset = 3.0f;
    EXPECT_FLOAT_EQ(chart.LocalPoint(0, 0).x, -200.0f + inset);
    EXPECT_FLOAT_EQ(chart.LocalPoint(0, 0).y, -100.0f + inset);
    EXPECT_FLOAT_EQ(chart.LocalPoint(2, 100).x, 200.0f - inset);
    EXPECT_FLOAT_EQ(chart.LocalPoint(2, 100).y, 100.0f - inset);
    EXPECT_FLOAT_EQ(chart.LocalPoint(1, 50).x, 0.0f);
    // An empty or non-finite range is widened around its middle instead of dividing by zero.
    chart.SetData({{Color{1, 0, 0, 1}, {7, 7}}}, 7.0, 7.0, {});
    EXPECT_LT(chart.MinValue(), 7.0);
    EXPECT_GT(chart.MaxValue(), 7.0);
    EXPECT_TRUE(std::isfinite(chart.LocalPoint(1, 7).y));
    chart.SetData({}, NAN, INFINITY, {});
    EXPECT_LT(chart.MinValue(), chart.MaxValue());
}

// Drawn at two densities, a step line lies where LocalPoint says and is lineWidth layout units thick in
// pixels of that density: crisp (full ink inside), not a stretched raster of another size.
TEST(LineChartTest, DrawsTheLinesAtTheScreensDensity) {
    for (int pixelWidth : {720, 1080}) {
        SCOPED_TRACE(pixelWidth);
        ChartRig rig(pixelWidth);
        ui::LineChart& chart = *rig.chart;
        chart.lineWidth = 6.0f;
        chart.gridColor = Color{0, 0, 0, 0};
        chart.SetData({{Color{1, 0, 0, 1}, {20, 80, 80}}}, 0.0, 100.0, {});
        const render::FrameImage frame = rig.Frame();
        // The level part at 20 between steps 0 and 1: full red on the line, its thickness 6 units.
        const scene::Vector2 level = chart.LocalPoint(0.5, 20);
        auto [x, y] = rig.Pixel(level);
        EXPECT_EQ(Red(frame.At(x, y)), 255);
        int thick = 0;
        for (int dy = -20; dy <= 20; ++dy) thick += Red(frame.At(x, y + dy));
        const double perUnit = pixelWidth / 720.0;
        EXPECT_NEAR(thick / 255.0, 6.0 * perUnit, 0.6);
        // Above the level, before the climb, nothing; after step 1 the line is at 80.
        auto [ax, ay] = rig.Pixel(chart.LocalPoint(0.5, 50));
        EXPECT_EQ(Red(frame.At(ax, ay)), 0);
        auto [cx, cy] = rig.Pixel(chart.LocalPoint(1.0, 50));
        EXPECT_EQ(Red(frame.At(cx, cy)), 255);
        auto [tx, ty] = rig.Pixel(chart.LocalPoint(1.5, 80));
        EXPECT_EQ(Red(frame.At(tx, ty)), 255);
    }
}

// New data makes a new picture; the same data drawn again reuses the cached one.
TEST(LineChartTest, RedrawsOnlyWhenTheDataChanges) {
    ChartRig rig(720);
    rig.chart->SetData({{Color{1, 0, 0, 1}, {0, 100}}}, 0.0, 100.0, {50});
    rig.Frame();
    render::TextureCache& cache = rig.renderer->Textures();
    const auto misses = cache.Misses();
    rig.Frame();
    EXPECT_EQ(cache.Misses(), misses);
    rig.chart->SetData({{Color{1, 0, 0, 1}, {100, 0}}}, 0.0, 100.0, {50});
    const render::FrameImage frame = rig.Frame();
    EXPECT_EQ(cache.Misses(), misses + 1);
    auto [x, y] = rig.Pixel(rig.chart->LocalPoint(0.0, 100));
    EXPECT_EQ(Red(frame.At(x + 2, y)), 255);
}
