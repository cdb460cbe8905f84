#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/anim/TweenService.h"
#include "engine/platform/Assets.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

using namespace engine;
using scene::Color;
using scene::Node;

namespace {

namespace fs = std::filesystem;

// How far two frames are apart: the mean and the largest difference of a colour channel (0-255)
// over the rectangle that holds the ink (what differs from the black background) of both.
// For texts, whose hinted glyphs never match a stretch pixel for pixel: the ink's mass (the sum of
// the brightest channel) of the first frame over the second's, and how far the ink's edges moved.
struct Difference {
    double mean = 0.0;
    int largest = 0;
    long pixels = 0;
    double massRatio = 1.0;
    int edgeShift = 0;
};

struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    long mass = 0;
};

Ink InkOf(const render::FrameImage& frame) {
    Ink ink;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t p = frame.At(x, y);
            int bright = static_cast<int>(std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}));
            ink.mass += bright;
            if (bright < 96) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

Difference Compare(const render::FrameImage& a, const render::FrameImage& b) {
    int minX = a.width, minY = a.height, maxX = -1, maxY = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (((a.At(x, y) | b.At(x, y)) & 0xFFFFFFu) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    Difference d;
    long total = 0;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            ++d.pixels;
            for (int shift : {0, 8, 16}) {
                int diff = std::abs(static_cast<int>((a.At(x, y) >> shift) & 0xFFu) -
                                    static_cast<int>((b.At(x, y) >> shift) & 0xFFu));
                total += diff;
                d.largest = std::max(d.largest, diff);
            }
        }
    if (d.pixels > 0) d.mean = static_cast<double>(total) / static_cast<double>(d.pixels * 3);
    Ink first = InkOf(a), second = InkOf(b);
    if (second.mass > 0) d.massRatio = static_cast<double>(first.mass) / static_cast<double>(second.mass);
    d.edgeShift = std::max({std::abs(first.minX - second.minX), std::abs(first.maxX - second.maxX),
                            std::abs(first.minY - second.minY), std::abs(first.maxY - second.maxY)});
    return d;
}

// One node on a 360 x 640 frame (half a pixel per layout unit) over black, drawn by a renderer whose
// caches live through the animation; a still frame is the same tree drawn by a fresh renderer.
class ScaleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = platform::Assets::Root();
        // The process id alone is not unique where every process has the same one (node).
        root = fs::temp_directory_path() /
               ("maq-scale-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "art");
        // Detail a stretch would blur: a gradient, a ring, thin bars.
        std::ofstream(root / "art" / "badge.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 200 200\">"
               "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"200\" gradientUnits=\"userSpaceOnUse\">"
               "<stop offset=\"0\" stop-color=\"#F6C445\"/><stop offset=\"1\" stop-color=\"#B98115\"/></linearGradient></defs>"
               "<circle cx=\"100\" cy=\"100\" r=\"92\" fill=\"url(#g)\" stroke=\"#2B2A33\" stroke-width=\"8\"/>"
               "<rect x=\"60\" y=\"70\" width=\"80\" height=\"6\" fill=\"#2B2A33\"/>"
               "<rect x=\"60\" y=\"124\" width=\"80\" height=\"6\" fill=\"#2B2A33\"/></svg>";
        platform::Assets::SetRoot(root.string());
        tree.SetScreenSize({720.0f, 1280.0f});
        scenes.background = Color{0.0f, 0.0f, 0.0f, 1.0f};
        animated = render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
    }
    void TearDown() override {
        platform::Assets::SetRoot(previousRoot);
        fs::remove_all(root);
    }

    render::FrameImage Draw(render::Renderer& renderer) {
        scenes.Render(tree, renderer);
        render::FrameImage frame;
        EXPECT_TRUE(renderer.ReadFrame(frame));
        return frame;
    }
    render::FrameImage Still() {
        auto fresh = render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
        return Draw(*fresh);
    }

    // The kinds of drawing a scale animation meets.
    Node& AddDrawing(int kind) {
        auto owned = std::make_unique<Node>("Drawing");
        Node& node = tree.SceneRoot().AddChild(std::move(owned));
        node.size = {400, 400};
        if (kind == 0) {
            node.AddComponent<ui::Image>().sprite = "badge";
        } else if (kind == 1) {
            auto& shape = node.AddComponent<ui::Shape>();
            shape.color = {0.27f, 0.70f, 0.42f, 1.0f};
            shape.cornerRadius = 40.0f;
            shape.strokeWidth = 8.0f;
            shape.gradient = true;
            shape.gradientColor = {0.96f, 0.77f, 0.27f, 1.0f};
        } else if (kind == 2) {
            auto& text = node.AddComponent<ui::Text>();
            text.text = "<b>PAGAR</b> $ 1.500";
            text.fontSize = 56.0f;
            text.wrap = true;
        } else {
            // A caption too long for its box at its font size: shrunk to fit.
            node.size = {640, 180};
            auto& text = node.AddComponent<ui::Text>();
            text.text = "<b>TRANSFERIR</b> PARA TODOS";
            text.fontSize = 160.0f;
            text.autoShrink = true;
        }
        return node;
    }

    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 640;
    static constexpr int KIND_COUNT = 4;
    static constexpr const char* KINDS[] = {"art", "shape", "text", "shrunk text"};
    std::string previousRoot;
    fs::path root;
    scene::SceneTree tree;
    render::SceneRenderer scenes;
    std::unique_ptr<render::sdl::SdlRenderer> animated;
};

// A scale from 0.3 to 1 over 12 frames: every frame in between stays close to the exact raster
// (art and shapes: mean channel difference below 3 of 255 over the ink's rectangle; texts: ink mass
// within 20 % and edges within 2 pixels), the drawing is rasterised twice in all (its first size,
// then its rest size), and the last frame equals a still frame.
TEST_F(ScaleAnimationTest, AScaleInStretchesOneRasterAndEndsExact) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web build's SDL_ttf has no HarfBuzz: text advances differ, and at one size the exact text lays out otherwise";
#endif
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        Node& node = AddDrawing(kind);
        const std::uint64_t rastersBefore = animated->Textures().Misses() + animated->Texts().Misses();
        double worstMean = 0.0;
        for (int frame = 0; frame <= 12; ++frame) {
            float s = 0.3f + 0.7f * static_cast<float>(frame) / 12.0f;
            node.scale = {s, s, 1.0f};
            render::FrameImage drawn = Draw(*animated);
            Difference d = Compare(drawn, Still());
            worstMean = std::max(worstMean, d.mean);
            if (kind >= 2) {
                EXPECT_NEAR(d.massRatio, 1.0, 0.2) << KINDS[kind] << " at scale " << s;
                EXPECT_LE(d.edgeShift, 2) << KINDS[kind] << " at scale " << s;
            } else {
                EXPECT_LT(d.mean, 3.0) << KINDS[kind] << " at scale " << s;
            }
            EXPECT_GT(d.pixels, 0) << KINDS[kind];
            if (std::getenv("MAQ_SHOW"))
                std::printf("%s %.3f mean %.2f largest %d mass %.3f edges %d\n", KINDS[kind], static_cast<double>(s),
                            d.mean, d.largest, d.massRatio, d.edgeShift);
            if (frame == 12) {
                EXPECT_EQ(d.largest, 0) << KINDS[kind] << ": the last frame is not the still frame";
            }
        }
        const std::uint64_t rasters = animated->Textures().Misses() + animated->Texts().Misses() - rastersBefore;
        EXPECT_EQ(rasters, 2u) << KINDS[kind];
        EXPECT_GT(worstMean, 0.0) << KINDS[kind] << ": nothing was stretched";
        node.Destroy();
        tree.Step();
    }
}

// A shrink that ends away from the rest size (a pressed button held down): stretched while it moves,
// exact once the size has stayed for the settling frames, and the same as a still frame from then on.
TEST_F(ScaleAnimationTest, AShrinkThatHoldsBecomesExactAfterItSettles) {
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        Node& node = AddDrawing(kind);
        Draw(*animated);
        const float scales[] = {0.97f, 0.94f, 0.91f, 0.88f, 0.85f};
        for (float s : scales) {
            node.scale = {s, s, 1.0f};
            Draw(*animated);
        }
        const std::uint64_t stretched = animated->Textures().Stretches() + animated->Texts().Stretches();
        EXPECT_GE(stretched, 5u) << KINDS[kind];
        int exactFrom = -1;
        for (int frame = 1; frame <= render::RasterReuse::SETTLE_FRAMES + 1; ++frame) {
            Difference d = Compare(Draw(*animated), Still());
            if (d.largest == 0 && exactFrom < 0) exactFrom = frame;
            if (exactFrom > 0) {
                EXPECT_EQ(d.largest, 0) << KINDS[kind] << " frame " << frame << " after the end";
            }
        }
        EXPECT_EQ(exactFrom, render::RasterReuse::SETTLE_FRAMES - 1) << KINDS[kind];
        node.Destroy();
        tree.Step();
    }
}

// A receipt's growth: a drawing under a body at half scale waits 10 frames, then its scale is tweened
// from 1 to 1.8 over 60 frames with a slow start and end (sizes that hold for several frames; a wrapped
// text's box widens while its font size stands). Its raster at the end size is made while it waits, and
// nothing else is made until the growth ends: two rasters in all (as it first stands, then its end
// size); every frame of the growth stays close to the exact raster and the frame after the end equals a
// still frame.
TEST_F(ScaleAnimationTest, AGrowthToATweensEndIsRasterisedOnceBeforeItStarts) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web build's SDL_ttf has no HarfBuzz: text advances differ, and at one size the exact text lays out otherwise";
#endif
    animated->SetStretchesCheaply(true);  // as a GPU renderer, where growing drawings hold to their rest
    anim::TweenService::Main().Clear();
    anim::TweenService::Install(tree);
    time::Clock::Main().Reset();
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        Node& body = tree.SceneRoot().CreateChild("Body");
        body.scale = {0.5f, 0.5f, 1.0f};
        Node& node = AddDrawing(kind);
        node.SetParent(body);
        auto frame = [this] {
            time::Clock::Main().Advance(1.0 / 60.0);
            tree.Step();
        };
        Draw(*animated);
        const std::uint64_t rastersBefore = animated->Textures().Misses() + animated->Texts().Misses();
        const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
        anim::TweenService::Main().Scale(node, node, {1.8f, 1.8f, 1.0f}, 1.0f,
                                         {.delay = 10.0f / 60.0f, .curve = smooth});
        for (int step = 0; step < 69; ++step) {
            frame();
            render::FrameImage drawn = Draw(*animated);
            if (step < 10) continue;
            Difference d = Compare(drawn, Still());
            if (kind >= 2) {
                EXPECT_NEAR(d.massRatio, 1.0, 0.2) << KINDS[kind] << " at scale " << node.scale.x;
                EXPECT_LE(d.edgeShift, 2) << KINDS[kind] << " at scale " << node.scale.x;
            } else {
                EXPECT_LT(d.mean, 3.0) << KINDS[kind] << " at scale " << node.scale.x;
            }
        }
        const std::uint64_t rasters = animated->Textures().Misses() + animated->Texts().Misses() - rastersBefore;
        // A shape's picture names its rest size: the tween's start makes it a new picture, drawn as it stands.
        EXPECT_EQ(rasters, kind == 1 ? 2u : 1u) << KINDS[kind] << ": besides the end size, rasters made on the way";
        for (int step = 0; step < 3; ++step) frame();
        EXPECT_EQ(node.scale.x, 1.8f);
        Difference end = Compare(Draw(*animated), Still());
        EXPECT_EQ(end.largest, 0) << KINDS[kind] << ": the end is not the still frame";
        body.Destroy();
        tree.Step();
    }
}

}  // namespace
