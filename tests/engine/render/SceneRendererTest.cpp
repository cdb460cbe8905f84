#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/platform/Assets.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Image.h"

using namespace engine;
using scene::Color;
using scene::Node;

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// Pixels are packed with red in bits 16-23, green in 8-15 and blue in 0-7; the top byte is
// dropped, so these checks say nothing about the frame's alpha.
Rgb RgbAt(const render::FrameImage& frame, int x, int y) {
    std::uint32_t p = frame.At(x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 2) {
    // Each channel is compared on its own. The default tolerance of 2 absorbs rounding: half of
    // 255 is 127.5, which may land on 127 or 128.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << "," << actual.g << "," << actual.b << "), expected ("
                                         << expected.r << "," << expected.g << "," << expected.b << ")";
}

// A 720 x 1280 layout on a 720 x 1280 frame (one pixel per unit) over a black background, with a
// private art folder: "corner" is red in its top-right quarter and transparent elsewhere.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = platform::Assets::Root();
        // The process id alone is not unique where every process has the same one (node).
        root = fs::temp_directory_path() /
               ("maq-render-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "art");
        std::ofstream(root / "art" / "corner.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
               "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#FF0000\"/></svg>";
        std::ofstream(root / "art" / "rounded.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"600\" viewBox=\"0 0 400 600\">"
               "<rect x=\"4\" y=\"4\" width=\"392\" height=\"592\" rx=\"60\" fill=\"#F0E8D0\" stroke=\"#302020\" "
               "stroke-width=\"8\"/></svg>";
        std::ofstream(root / "art" / "wide.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
               "<rect width=\"200\" height=\"100\" fill=\"#FFFFFF\"/></svg>";
        platform::Assets::SetRoot(root.string());
        tree.SetScreenSize({720.0f, 1280.0f});
        scenes.background = Color{0.0f, 0.0f, 0.0f, 1.0f};
    }
    void TearDown() override {
        platform::Assets::SetRoot(previousRoot);
        fs::remove_all(root);
    }

    // Position and size are set while the node is still detached, so it enters the tree with its
    // final rectangle. The parent owns the node; the returned reference is good until the node is
    // destroyed.
    Node& Add(Node& parent, const std::string& name, scene::Vector3 position, scene::Vector2 size) {
        auto node = std::make_unique<Node>(name);
        node->position = position;
        node->size = size;
        return parent.AddChild(std::move(node));
    }
    ui::Image& AddImage(Node& parent, const std::string& name, scene::Vector3 position, scene::Vector2 size,
                        Color color = {}, const std::string& sprite = "") {
        // The default colour leaves art untinted: tests that pass {} with "corner" expect pure
        // red.
        Node& node = Add(parent, name, position, size);
        auto& image = node.AddComponent<ui::Image>();
        image.color = color;
        image.sprite = sprite;
        return image;
    }
    render::FrameImage Frame() {
        // Rendering does not step the tree, so a test that destroys nodes has to call tree.Step()
        // itself before the next frame.
        scenes.Render(tree, *renderer);
        render::FrameImage frame;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(renderer->ReadFrame(frame));
        return frame;
    }
    // Layout point (centre origin, y up) to the pixel under it.
    static std::pair<int, int> Pixel(float x, float y) {
        // The origin sits at pixel (360, 640) and y is flipped: (-50, 80) becomes (310, 560). This
        // holds only for a 720 x 1280 frame; tests with other sizes compute their own pixels.
        return {static_cast<int>(360 + x), static_cast<int>(640 - y)};
    }

    fs::path root;
    std::string previousRoot;
    scene::SceneTree tree;
    render::SceneRenderer scenes;
    // Tests may replace this renderer. A reference obtained from Textures() belongs to the old
    // one, so it must be taken after the swap.
    std::unique_ptr<render::sdl::SdlRenderer> renderer = render::sdl::SdlRenderer::CreateSoftware(720, 1280);
};

TEST_F(SceneRendererTest, TintAndAlphaMultiplyDownTheTree) {
    struct Case {
        Color parent, child, image;
        Rgb expected;  // over black
    };
    // The expected colour is the product of the three tints times the product of their alphas. In
    // the second row parent, child and image each halve a different channel, giving 128 in all
    // three. In the fifth, alpha 0.5 over black halves 0.2, 0.4 and 0.6 to 0.1, 0.2 and 0.3, or
    // about 26, 51 and 77.
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {255, 255, 255}},
        {{1, 0.5f, 1, 1}, {1, 1, 0.5f, 1}, {0.5f, 1, 1, 1}, {128, 128, 128}},
        {{1, 1, 1, 0.5f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {128, 128, 128}},
        {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 0, 0, 1}, {64, 0, 0}},
        {{0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 1}, {1, 1, 1, 0.5f}, {26, 51, 77}},
        {{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's nodes. The root is the one node without a parent and must
        // survive, as the next case is built under it.
        tree.SceneRoot().Visit([](Node& n) {
            if (n.Parent()) n.Destroy();
            return true;
        });
        // Destroy() only marks nodes; the step removes them. Without it the old image would still
        // be in the tree beside the new one.
        tree.Step();
        Node& parent = Add(tree.SceneRoot(), "Parent", {0, 0, 0}, {200, 200});
        parent.tint = c.parent;
        Node& child = Add(parent, "Child", {0, 0, 0}, {200, 200});
        child.tint = c.child;
        AddImage(child, "Image", {0, 0, 0}, {100, 100}, c.image);
        auto frame = Frame();
        auto [x, y] = Pixel(0, 0);
        EXPECT_TRUE(Near(RgbAt(frame, x, y), c.expected));
        // 80 units out lies inside the parent and child, which reach 100, but outside the image,
        // which reaches 50. Nodes that carry only a tint must paint nothing.
        auto [ox, oy] = Pixel(80, 0);
        EXPECT_TRUE(Near(RgbAt(frame, ox, oy), {0, 0, 0})) << "outside the image";
    }
}

// Along y = 0 red spans x -100 to 100 and green -50 to 150, so each probe picks a spot where a
// known set of rectangles overlaps.
TEST_F(SceneRendererTest, DrawsInTreeOrderAndSkipsInactiveNodes) {
    AddImage(tree.SceneRoot(), "Red", {0, 0, 0}, {200, 200}, {1, 0, 0, 1});
    Node& green = AddImage(tree.SceneRoot(), "Green", {50, 0, 0}, {200, 200}, {0, 1, 0, 1}).GetNode();
    // Positions are relative to the parent: 50 inside a node at 50 puts the blue centre at x =
    // 100, where it covers green.
    AddImage(green, "BlueChild", {50, 0, 0}, {100, 100}, {0, 0, 1, 1});
    Node& hidden = AddImage(tree.SceneRoot(), "Hidden", {-90, 0, 0}, {20, 20}, {1, 1, 1, 1}).GetNode();
    AddImage(hidden, "HiddenChild", {0, 0, 0}, {10, 10}, {1, 1, 1, 1});
    // Only the parent is switched off. Its child keeps its own active flag and must vanish with
    // it, so the probe at -90 sees the red below.
    hidden.SetActive(false);
    auto& overlay = tree.PersistentRoot().AddChild(std::make_unique<Node>("Overlay"));
    overlay.position = {-50, 80, 0};
    overlay.size = {20, 20};
    overlay.AddComponent<ui::Image>().color = {1, 1, 0, 1};
    // Has the overlay's exact rectangle but is added after it, so yellow can win only if the
    // persistent root is drawn after the whole scene, whatever the order of creation.
    AddImage(tree.SceneRoot(), "Under", {-50, 80, 0}, {20, 20}, {0, 1, 1, 1});

    auto frame = Frame();
    struct Probe {
        float x, y;
        Rgb expected;
        const char* what;
    };
    const Probe probes[] = {
        {-80, 0, {255, 0, 0}, "first sibling alone"},
        {0, 0, {0, 255, 0}, "later sibling above earlier"},
        {100, 0, {0, 0, 255}, "child above its parent"},
        {-90, 0, {255, 0, 0}, "inactive node not drawn"},
        {-50, 80, {255, 255, 0}, "persistent root above the scene"},
    };
    for (const Probe& p : probes) {
        auto [x, y] = Pixel(p.x, p.y);
        EXPECT_TRUE(Near(RgbAt(frame, x, y), p.expected)) << p.what;
    }
}

TEST_F(SceneRendererTest, FullScreenArtOverTheBackground) {
    // An opaque full-screen image stands in for the clear; translucent or partial ones blend over it.
    struct Case {
        Color image;
        scene::Vector2 size;
        Rgb centre, corner;
    };
    // The centre probe is always under the image; the corner probe at pixel (2, 2) is not. At 700
    // wide the image covers x 10 to 710, which leaves the corner blue. Half-transparent red over
    // blue mixes to (128, 0, 128), and a fully transparent image must show plain background rather
    // than the previous case's pixels.
    const Case cases[] = {
        {{1, 0, 0, 1}, {720, 1280}, {255, 0, 0}, {255, 0, 0}},
        {{1, 0, 0, 0.5f}, {720, 1280}, {128, 0, 128}, {128, 0, 128}},
        {{1, 0, 0, 1}, {700, 1280}, {255, 0, 0}, {0, 0, 255}},
        {{1, 0, 0, 0}, {720, 1280}, {0, 0, 255}, {0, 0, 255}},
    };
    // Blue is a channel the red image leaves at zero, so any background showing through is visible
    // in the result.
    scenes.background = {0, 0, 1, 1};
    auto& image = AddImage(tree.SceneRoot(), "Backdrop", {0, 0, 0}, {720, 1280});
    for (const Case& c : cases) {
        image.color = c.image;
        image.GetNode().size = c.size;
        auto frame = Frame();
        EXPECT_TRUE(Near(RgbAt(frame, 360, 640), c.centre));
        EXPECT_TRUE(Near(RgbAt(frame, 2, 2), c.corner));
    }
}

TEST_F(SceneRendererTest, RotationAndMirroringMoveTheArtsQuadrant) {
    // "corner" is red in its top-right quarter; probes sit at the centres of the four quarters.
    struct Case {
        float rotation;
        float scaleX;
        float qx, qy;  // the red quarter, as signs
    };
    // Angles are in degrees and positive turns run counter-clockwise: 90 takes the top-right
    // quarter to the top left. Mirroring comes before the turn: with scale.x -1 and 90 degrees,
    // (1, 1) flips to (-1, 1) and then turns to (-1, -1). The other order would give (1, 1).
    const Case cases[] = {
        {0, 1, 1, 1},    {90, 1, -1, 1}, {180, 1, -1, -1}, {-90, 1, 1, -1},
        {270, 1, 1, -1}, {0, -1, -1, 1}, {90, -1, -1, -1},
    };
    // The node sits away from the origin so that a turn about the layout's centre, instead of the
    // node's own, would move the art off the probes.
    auto& image = AddImage(tree.SceneRoot(), "Corner", {100, -200, 0}, {200, 200}, {}, "corner");
    for (const Case& c : cases) {
        image.GetNode().rotation.z = c.rotation;
        image.GetNode().scale.x = c.scaleX;
        auto frame = Frame();
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                auto [x, y] = Pixel(100 + sx * 50, -200 + sy * 50);
                // Exact float comparison is fine here, as both sides are exactly 1 or -1.
                bool red = sx == c.qx && sy == c.qy;
                EXPECT_TRUE(Near(RgbAt(frame, x, y), red ? Rgb{255, 0, 0} : Rgb{0, 0, 0}))
                    << "rotation " << c.rotation << " scale.x " << c.scaleX << " quarter " << sx << "," << sy;
            }
        }
    }
}

TEST_F(SceneRendererTest, ArtIsRasterisedOnceAtTheExactPixelSize) {
    renderer = render::sdl::SdlRenderer::CreateSoftware(1080, 1920);  // 1.5 pixels per unit
    auto& image = AddImage(tree.SceneRoot(), "Corner", {0, 0, 0}, {100, 50}, {}, "corner");
    auto& cache = renderer->Textures();
    // 100 x 50 units at 1.5 pixels per unit make a raster of 150 x 75, and the cache is keyed by
    // that pixel size.
    Frame();
    ASSERT_NE(cache.Peek("corner", 150, 75), nullptr);
    EXPECT_EQ(cache.Peek("corner", 150, 75)->Width(), 150);
    EXPECT_EQ(cache.Peek("corner", 150, 75)->Height(), 75);
    EXPECT_EQ(cache.Misses(), 1u);
    Frame();
    EXPECT_EQ(cache.Misses(), 1u) << "the same size again is a hit";
    // Still one hit after several Peek calls: Peek looks an entry up without counting it, so the
    // checks do not disturb the counters.
    EXPECT_EQ(cache.Hits(), 1u);
    // A uniform scale counts towards the raster size, here 300 x 150, unlike the one-axis scales
    // in AnimatedScaleStretchesTheRestRaster.
    image.GetNode().scale = {2, 2, 1};
    Frame();
    EXPECT_EQ(cache.Misses(), 2u) << "a new drawn size rasterises again";
    EXPECT_NE(cache.Peek("corner", 300, 150), nullptr);

    // preserveAspect fits the art's own aspect inside the rectangle.
    image.GetNode().scale = {1, 1, 1};
    image.sprite = "wide";
    image.preserveAspect = true;
    image.GetNode().size = {100, 100};
    // The square is 150 x 150 pixels; art twice as wide as high fits it at 150 x 75.
    Frame();
    EXPECT_NE(cache.Peek("wide", 150, 75), nullptr);
}

TEST_F(SceneRendererTest, AReducedRasterIsStretchedToTheDrawnSize) {
    renderer = render::sdl::SdlRenderer::CreateSoftware(1080, 1920);
    auto& image = AddImage(tree.SceneRoot(), "Back", {0, 0, 0}, {100, 50}, {}, "corner");
    image.rasterScale = 0.5f;
    auto& cache = renderer->Textures();
    Frame();
    EXPECT_EQ(cache.Misses(), 1u);
    EXPECT_EQ(cache.Peek("corner", 150, 75), nullptr) << "kept apart from the full raster";
    // Art() is a counted lookup that rasterises on a miss. It finds the entry made by the frame
    // only when the raster scale matches too, and the texture reports the full drawn size despite
    // its reduced raster.
    const render::Texture& reduced = cache.Art("corner", 150, 75, 0.5f);
    EXPECT_EQ(reduced.Width(), 150);
    EXPECT_EQ(reduced.Height(), 75);
    EXPECT_EQ(cache.Misses(), 1u) << "drawn again: a hit";
    cache.Art("corner", 150, 75, 0.01f);  // clamped to the smallest scale: another raster
    EXPECT_EQ(cache.Misses(), 2u);
}

// A picture whose scale animates (a card's turn) stretches the raster of its unscaled size: squeezed to half
// its width about its centre, the red quarter lands in the right half of the squeezed rectangle.
TEST_F(SceneRendererTest, AnimatedScaleStretchesTheRestRaster) {
    auto& image = AddImage(tree.SceneRoot(), "Corner", {0, 0, 0}, {200, 200}, {}, "corner");
    auto& cache = renderer->Textures();
    Frame();
    EXPECT_EQ(cache.Misses(), 1u);
    // Covers narrowing, an almost edge-on 20-pixel sliver and an enlargement past the rest size;
    // none of them may cause another miss.
    for (float x : {0.75f, 0.5f, 0.1f, 1.2f}) {
        image.GetNode().scale = {x, 1, 1};
        render::FrameImage frame = Frame();
        EXPECT_EQ(cache.Misses(), 1u) << "scale " << x;
        // With x = 0.5 the picture reaches 50 units each way, so the probes fall at 25 (red), -25
        // (transparent) and 54 (outside). The 4 units of clearance keep the last probe off a
        // filtered edge.
        const float half = 100.0f * x;
        auto [inX, inY] = Pixel(half * 0.5f, 50);  // the top-right quarter of the squeezed picture
        EXPECT_TRUE(Near(RgbAt(frame, inX, inY), {255, 0, 0})) << "scale " << x;
        auto [leftX, leftY] = Pixel(-half * 0.5f, 50);
        EXPECT_TRUE(Near(RgbAt(frame, leftX, leftY), {0, 0, 0})) << "scale " << x;
        auto [outX, outY] = Pixel(half + 4.0f, 50);  // beyond the squeezed edge
        EXPECT_TRUE(Near(RgbAt(frame, outX, outY), {0, 0, 0})) << "scale " << x;
    }
    // 100 x 200 is the size a raster made for scale 0.5 would have had.
    EXPECT_EQ(cache.Peek("corner", 100, 200), nullptr);
}

TEST_F(SceneRendererTest, TheCacheEvictsBeyondItsBoundButKeepsWhatTheFrameUses) {
    auto& image = AddImage(tree.SceneRoot(), "Corner", {0, 0, 0}, {100, 100}, {}, "corner");
    auto& cache = renderer->Textures();
    // The limit is in bytes at 4 per pixel: 40000 holds exactly one 100 x 100 raster. Adding the
    // 90 x 90 one, 32400 bytes, goes over it, so the raster no longer drawn has to go.
    cache.SetLimit(100u * 100u * 4u);
    Frame();
    image.GetNode().size = {90, 90};
    Frame();
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Peek("corner", 100, 100), nullptr);
    EXPECT_NE(cache.Peek("corner", 90, 90), nullptr);
    // One byte is less than any raster needs, yet the one being drawn must stay.
    cache.SetLimit(1);
    Frame();
    EXPECT_NE(cache.Peek("corner", 90, 90), nullptr) << "in use this frame";
}

TEST_F(SceneRendererTest, MissingOrMalformedArtIsAClearError) {
    struct Case {
        const char* name;
        const char* message;
    };
    // The two cases fail differently: the first is a well-formed name with no file, the second is
    // refused as a name.
    const Case cases[] = {{"icon_nothing", "art \"icon_nothing\" not found"}, {"../secret", "is invalid"}};
    Node& holder = Add(tree.SceneRoot(), "Panel", {0, 0, 0}, {100, 100});
    auto& image = AddImage(holder, "Icon", {0, 0, 0}, {100, 100});
    for (const Case& c : cases) {
        // Writing the field directly skips the check that SetSprite makes, so the bad name is
        // first noticed while drawing.
        image.sprite = c.name;
        try {
            Frame();
            ADD_FAILURE() << c.name << " drew";
        } catch (const std::runtime_error& error) {
            std::string text = error.what();
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            // The error has to name the node by its path, which is why the image sits inside a
            // holder.
            EXPECT_NE(text.find("Panel/Icon"), std::string::npos) << text;
        }
        EXPECT_THROW(image.SetSprite(c.name), std::runtime_error);
    }
    EXPECT_NO_THROW(image.SetSprite("corner"));
    EXPECT_EQ(image.sprite, "corner");
}

TEST_F(SceneRendererTest, SavesTheFrameAsPng) {
    AddImage(tree.SceneRoot(), "Corner", {0, 0, 0}, {300, 300}, {}, "corner");
    scenes.Render(tree, *renderer);
    auto path = root / "frame.png";
    auto saved = renderer->SavePng(path.string());
    ASSERT_TRUE(saved) << saved.Error();
    EXPECT_GT(fs::file_size(path), 100u);
    // An unwritable path is reported through the returned result, not by an exception.
    EXPECT_FALSE(renderer->SavePng((root / "no-such-folder" / "x.png").string()));
}

// Full-screen translucent veils that stack (a popup over a popup) are drawn once in their combined colour
// where nothing lies between them, and the frame is the one that blending each of them gives, within 1/255
// per channel: over every grey, over colours, with two and three veils.
TEST_F(SceneRendererTest, StackedVeilsAreBlendedOnceWithTheSameFrame) {
    struct Rect {
        int x, y, width, height;
        Color color;
    };
    struct Case {
        const char* what;
        std::vector<Color> veils;
    } cases[] = {
        {"two black veils", {{0, 0, 0, 0.5f}, {0, 0, 0, 0.6f}}},
        {"a blue and a black veil", {{0.1f, 0.2f, 0.5f, 0.45f}, {0, 0, 0, 0.7f}}},
        {"three veils", {{0, 0, 0, 0.3f}, {1, 1, 1, 0.2f}, {0.3f, 0, 0, 0.55f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.SceneRoot().Visit([](Node& n) {
            if (n.Parent()) n.Destroy();
            return true;
        });
        tree.Step();
        // Below: every grey in two-pixel columns, then red, green and blue bands. Between the veils: a popup's
        // panel. Over the last one: its panel.
        std::vector<Rect> below;
        for (int v = 0; v < 256; ++v) below.push_back({v * 2, 0, 2, 1280, {v / 255.0f, v / 255.0f, v / 255.0f, 1}});
        below.push_back({512, 0, 208, 400, {1, 0, 0, 1}});
        below.push_back({512, 400, 208, 400, {0, 1, 0, 1}});
        below.push_back({512, 800, 208, 480, {0.2f, 0.4f, 1, 1}});
        std::vector<Rect> drawn;
        auto add = [&](const Rect& r) {
            AddImage(tree.SceneRoot(), "Rect",
                     {static_cast<float>(r.x + r.width / 2.0f - 360.0f),
                      static_cast<float>(640.0f - r.y - r.height / 2.0f), 0},
                     {static_cast<float>(r.width), static_cast<float>(r.height)}, r.color);
            drawn.push_back(r);
        };
        for (const Rect& r : below) add(r);
        for (std::size_t v = 0; v < c.veils.size(); ++v) {
            AddImage(tree.SceneRoot(), "Veil", {0, 0, 0}, {720, 1280}, c.veils[v]).GetNode().fillScreen = true;
            drawn.push_back({0, 0, 720, 1280, c.veils[v]});
            if (v + 1 < c.veils.size()) add({160 + 10 * static_cast<int>(v), 300, 400, 600, {0.9f, 0.85f, 0.7f, 1}});
        }
        add({260, 500, 200, 200, {1, 1, 1, 0.8f}});
        auto frame = Frame();
        std::uint64_t veilPixels = 0;
        for (const auto& layer : scenes.Layers())
            if (layer.name == "Veil") veilPixels += layer.pixels;
        EXPECT_LT(veilPixels, 2u * 720u * 1280u) << "blended once where nothing lies between them";

        // Each copy blended on its own.
        renderer->BeginFrame();
        renderer->Clear(scenes.background);
        for (const Rect& r : drawn) {
            render::TextureDraw draw;
            draw.x = r.x;
            draw.y = r.y;
            draw.width = r.width;
            draw.height = r.height;
            draw.color = r.color;
            renderer->Draw(renderer->Textures().Solid(r.width, r.height), draw);
        }
        renderer->EndFrame();
        render::FrameImage expected;
        ASSERT_TRUE(renderer->ReadFrame(expected));
        int worst = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) {
                Rgb got = RgbAt(frame, x, y), want = RgbAt(expected, x, y);
                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
            }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace

// A screen shorter than the layouts' frame (720 x 720 pixels: 720 x 720 layout units, frame 720 x 1280
// at 0.5625): the frame is scaled to the height and centred; a fillScreen background covers the margins,
// content reaching beyond the frame (a step parked one screen width away, a wide bar) is clipped to it,
// and a turned copy (drawn through SDL, not the blending loop) is clipped as well.
TEST_F(SceneRendererTest, AShortScreenShowsTheFrameScaledAndClipsContentToIt) {
    renderer = render::sdl::SdlRenderer::CreateSoftware(720, 720);
    tree.SetScreenSize({720.0f, 720.0f});
    const float s = 720.0f / 1280.0f;
    ASSERT_FLOAT_EQ(tree.ContentScale(), s);
    // The size starts at zero and FillFromParent() works it out, so the screen size must be set
    // before this point. 720 pixels at 0.5625 are 1280 layout units, wider than the frame's 720.
    auto& background = Add(tree.SceneRoot(), "Background", {0, 0, 0}, {0, 0});
    background.fillScreen = true;
    background.FillFromParent();
    background.AddComponent<ui::Image>().color = Color{0, 0, 1, 1};
    AddImage(tree.SceneRoot(), "Bar", {0, 0, 0}, {1400, 100}, Color{1, 0, 0, 1});
    AddImage(tree.SceneRoot(), "NextStep", {720, 400, 0}, {700, 200}, Color{0, 1, 0, 1});
    ui::Image& turned = AddImage(tree.SceneRoot(), "Turned", {0, -400, 0}, {1400, 100}, Color{1, 1, 0, 1}, "wide");
    // Half a degree is enough to make it a turned copy, yet over the 360 units to the frame's edge
    // it shifts the bar by only about 3, so the probes at its centre row stay well within its 100
    // units of height.
    turned.GetNode().rotation.z = 0.5f;
    EXPECT_FLOAT_EQ(background.size.x, 720.0f / s);
    auto frame = Frame();
    // The frame is 405 pixels wide: its edges at 157.5 and 562.5 truncate to 157 and 562. Probes
    // keep a few pixels away from these half-covered columns.
    const int left = static_cast<int>(360 - 360 * s), right = static_cast<int>(360 + 360 * s);
    // Row of the bar (screen centre): red on the frame, the background beyond it.
    EXPECT_TRUE(Near(RgbAt(frame, 360, 360), {255, 0, 0}));
    EXPECT_TRUE(Near(RgbAt(frame, left + 3, 360), {255, 0, 0}));
    EXPECT_TRUE(Near(RgbAt(frame, left - 3, 360), {0, 0, 255}));
    EXPECT_TRUE(Near(RgbAt(frame, right + 3, 360), {0, 0, 255}));
    // The parked step would start 20 layout units inside the right margin: only the background there.
    const int stepRow = static_cast<int>(360 - 400 * s);
    // Unclipped, the step would start at 370 units, about pixel 568, so this probe at 572 would be
    // green.
    EXPECT_TRUE(Near(RgbAt(frame, right + 10, stepRow), {0, 0, 255}));
    EXPECT_TRUE(Near(RgbAt(frame, right - 10, stepRow), {0, 0, 255})) << "the step begins past the frame's edge";
    const int turnedRow = static_cast<int>(360 + 400 * s);
    EXPECT_TRUE(Near(RgbAt(frame, 360, turnedRow), {255, 255, 0}, 8));
    EXPECT_TRUE(Near(RgbAt(frame, left - 4, turnedRow), {0, 0, 255}, 8));
    EXPECT_TRUE(Near(RgbAt(frame, right + 4, turnedRow), {0, 0, 255}, 8));
}

// Drawing only changes: a frame whose copies equal the last drawn frame's is not drawn; anything visible
// that changes (a move, a colour, a tint, a node shown or hidden, new art) is, and so is the frame after
// Invalidate.
TEST_F(SceneRendererTest, AFrameIsDrawnAgainOnlyWhenSomethingVisibleChanged) {
    ui::Image& box = AddImage(tree.SceneRoot(), "Box", {0, 0, 0}, {100, 100}, {1, 0, 0, 1});
    Node& other = AddImage(tree.SceneRoot(), "Other", {200, 0, 0}, {50, 50}, {0, 1, 0, 1}).GetNode();
    EXPECT_TRUE(scenes.RenderChanges(tree, *renderer));
    EXPECT_FALSE(scenes.RenderChanges(tree, *renderer));
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"moved by one unit", [&] { box.GetNode().position.x += 1.0f; }},
        {"another colour",
         [&] {
             box.color = {0, 0, 1, 1};
         }},
        {"a tint",
         [&] {
             other.tint = {1, 1, 1, 0.5f};
         }},
        {"hidden", [&] { other.SetActive(false); }},
        {"shown", [&] { other.SetActive(true); }},
        {"art",
         [&] {
             box.sprite = "corner";
             box.color = {1, 1, 1, 1};
         }},
        {"invalidated", [&] { scenes.Invalidate(); }},
        {"another background",
         [&] {
             scenes.background = Color{0.1f, 0.1f, 0.1f, 1.0f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(scenes.RenderChanges(tree, *renderer));
        EXPECT_FALSE(scenes.RenderChanges(tree, *renderer));
    }
    // What was drawn last is the current state.
    render::FrameImage frame;
    ASSERT_TRUE(renderer->ReadFrame(frame));
    auto [x, y] = Pixel(25, 25);
    EXPECT_TRUE(Near(RgbAt(frame, x, y), {255, 0, 0})) << "the corner art";
    auto [ox, oy] = Pixel(200, 0);
    EXPECT_TRUE(Near(RgbAt(frame, ox, oy), {13, 140, 13})) << "half green over the new background";
}

// A copy that a later opaque, unturned copy at full alpha covers whole is left out, and the frame is the
// same as with it: the table under a full-screen panel, a card under a tile. A translucent cover or a
// turned one hides nothing; one that leaves a border of the copy uncovered hides the rest of it.
TEST_F(SceneRendererTest, WhatAnOpaqueCopyCoversWholeIsNotDrawn) {
    struct Case {
        const char* what;
        scene::Vector2 coverSize;
        float coverAlpha;
        float coverTurn;
        int hidden;                // of the table's two copies (itself, its card)
        std::uint64_t tableSaved;  // pixels of the table not drawn
    } cases[] = {
        {"a full-screen panel", {720, 1280}, 1.0f, 0.0f, 2, 720u * 1280u},
        {"a translucent panel", {720, 1280}, 0.6f, 0.0f, 0, 0},
        {"a turned panel", {720, 1280}, 1.0f, 10.0f, 0, 0},
        {"a narrower panel: the card, and the table but its borders", {700, 1280}, 1.0f, 0.0f, 1, 700u * 1280u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.SceneRoot().Visit([](Node& n) {
            if (n.Parent()) n.Destroy();
            return true;
        });
        tree.Step();
        Node& table = AddImage(tree.SceneRoot(), "Table", {0, 0, 0}, {720, 1280}, {0, 1, 0, 1}).GetNode();
        AddImage(table, "Card", {0, 300, 0}, {100, 100}, {1, 1, 1, 1}, "corner");
        Node& panel = AddImage(tree.SceneRoot(), "Panel", {0, 0, 0}, c.coverSize, {0, 0, 1, c.coverAlpha}).GetNode();
        panel.rotation.z = c.coverTurn;
        AddImage(panel, "Button", {0, 0, 0}, {100, 100}, {1, 0, 0, 1});
        auto frame = Frame();
        const auto& layers = scenes.Layers();
        ASSERT_EQ(layers.size(), 5u);
        EXPECT_EQ(layers[1].name, "Table");
        EXPECT_EQ(layers[2].name, "Table/Card");
        EXPECT_EQ(layers[4].name, "Panel/Button");
        EXPECT_EQ(layers[1].hidden + layers[2].hidden, c.hidden);
        EXPECT_EQ(layers[1].draws + layers[2].draws, 2 - c.hidden);
        EXPECT_EQ(layers[1].saved, c.tableSaved);
        EXPECT_EQ(layers[2].hidden, c.hidden > 0 ? 1 : 0) << "the card";
        EXPECT_EQ(layers[3].draws + layers[4].draws, 2);
        auto [bx, by] = Pixel(0, 0);
        EXPECT_TRUE(Near(RgbAt(frame, bx, by), {255, 0, 0})) << "the button over the panel";
        if (c.hidden > 0) {
            auto [cx, cy] = Pixel(25, 325);
            EXPECT_TRUE(Near(RgbAt(frame, cx, cy), {0, 0, 255})) << "the panel over the card";
        }
        if (c.coverSize.x < 720.0f) {
            auto [tx, ty] = Pixel(-355, 0);
            EXPECT_TRUE(Near(RgbAt(frame, tx, ty), {0, 255, 0})) << "the table's border";
        }
    }
}

// What later opaque copies cover in large part is drawn only around them (a menu and its dim veil around a
// popup's panel, the panel's frame around its face), and the frame is exactly the one that drawing every
// copy whole gives: with a table over the whole frame (the clear is then left out: the frame drawn before
// must not show through) and with one narrower than the frame (the clear shows beside it).
TEST_F(SceneRendererTest, WhatLaterOpaqueCopiesCoverInPartIsDrawnOnlyAroundThem) {
    struct Rect {
        int x, y, width, height;
        Color color;
    };
    for (int tableWidth : {720, 700}) {
        SCOPED_TRACE(testing::Message() << "table " << tableWidth << " wide");
        tree.SceneRoot().Visit([](Node& n) {
            if (n.Parent()) n.Destroy();
            return true;
        });
        tree.Step();
        // A frame of another colour first: what the next one leaves undrawn would show it.
        AddImage(tree.SceneRoot(), "Before", {0, 0, 0}, {720, 1280}, {1, 0, 1, 1});
        Frame();
        tree.SceneRoot().Visit([](Node& n) {
            if (n.Parent()) n.Destroy();
            return true;
        });
        tree.Step();
        std::vector<Rect> drawn;
        auto add = [&](const char* name, const Rect& r) {
            AddImage(tree.SceneRoot(), name,
                     {static_cast<float>(r.x + r.width / 2.0f - 360.0f),
                      static_cast<float>(640.0f - r.y - r.height / 2.0f), 0},
                     {static_cast<float>(r.width), static_cast<float>(r.height)}, r.color);
            drawn.push_back(r);
        };
        add("Table", {0, 0, tableWidth, 1280, {0.2f, 0.5f, 0.3f, 1}});
        for (int v = 0; v < 64; ++v) add("Grey", {v * 11, 40 + v * 19, 11, 60, {v / 63.0f, v / 63.0f, v / 63.0f, 1}});
        add("Dim", {0, 0, 720, 1280, {0.1f, 0.1f, 0.12f, 0.62f}});
        add("Frame", {60, 140, 600, 1000, {0.3f, 0.3f, 0.3f, 1}});
        add("Face", {60, 150, 600, 980, {0.17f, 0.16f, 0.2f, 1}});
        add("Shade", {40, 600, 300, 100, {1, 1, 0, 0.5f}});
        add("Plot", {100, 300, 520, 400, {0.9f, 0.9f, 0.95f, 1}});
        auto frame = Frame();
        std::uint64_t tablePixels = 0, dimPixels = 0;
        for (const auto& layer : scenes.Layers()) {
            if (layer.name == "Table") tablePixels += layer.pixels;
            if (layer.name == "Dim") dimPixels += layer.pixels;
        }
        EXPECT_EQ(tablePixels, static_cast<std::uint64_t>(tableWidth) * 1280u - 600u * 1000u);
        EXPECT_EQ(dimPixels, 720u * 1280u - 600u * 1000u);

        renderer->BeginFrame();
        renderer->Clear(scenes.background);
        for (const Rect& r : drawn) {
            render::TextureDraw draw;
            draw.x = r.x;
            draw.y = r.y;
            draw.width = r.width;
            draw.height = r.height;
            draw.color = r.color;
            renderer->Draw(renderer->Textures().Solid(r.width, r.height), draw);
        }
        renderer->EndFrame();
        render::FrameImage expected;
        ASSERT_TRUE(renderer->ReadFrame(expected));
        int differing = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) differing += frame.At(x, y) != expected.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        if (tableWidth < 720) {
            EXPECT_TRUE(Near(RgbAt(frame, 710, 10), {16, 16, 19}, 1)) << "the clear under the dim";
        }
    }
}

namespace {

// On a renderer that keeps its frame, each frame drawn only in the box of what changed is byte for byte the
// one a new renderer draws whole: a popup's panel growing over a dimmed table and moving, a turned card,
// a copy under the veil changing, one removed, a stack of veils (blended once: drawn whole), and the frame
// drawn into between two frames (no longer the one kept: drawn whole).
TEST_F(SceneRendererTest, AKeptFrameIsDrawnAgainOnlyWhereItsCopiesChanged) {
    for (int v = 0; v < 24; ++v)
        AddImage(tree.SceneRoot(), "Table", {-345.0f + v * 30.0f, 0, 0}, {30, 1280},
                 {v / 23.0f, 0.5f, 1.0f - v / 23.0f, 1});
    ui::Image& chip = AddImage(tree.SceneRoot(), "Chip", {-200, 400, 0}, {80, 80}, {1, 1, 0, 1});
    ui::Image& card = AddImage(tree.SceneRoot(), "Card", {200, -400, 0}, {120, 90}, {}, "corner");
    AddImage(tree.SceneRoot(), "Veil", {0, 0, 0}, {720, 1280}, {0, 0, 0, 0.55f}).GetNode().fillScreen = true;
    Node& panel = AddImage(tree.SceneRoot(), "Panel", {0, 0, 0}, {500, 700}, {0.9f, 0.9f, 0.95f, 1}).GetNode();
    AddImage(panel, "Corner", {100, 200, 0}, {200, 200}, {}, "corner");
    AddImage(panel, "Button", {0, -250, 0}, {300, 80}, {0.2f, 0.6f, 0.3f, 0.8f});
    Node* veil2 = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool whole;  // the frame is drawn whole
    } cases[] = {
        {"the first frame", [] {}, true},
        {"the panel at a tenth",
         [&] {
             panel.scale = {0.1f, 0.1f, 1};
         },
         false},
        {"the panel at a half",
         [&] {
             panel.scale = {0.5f, 0.5f, 1};
         },
         false},
        {"the panel at 0.83",
         [&] {
             panel.scale = {0.83f, 0.83f, 1};
         },
         false},
        {"the panel moved", [&] { panel.position.x = 37.0f; }, false},
        {"the card turned", [&] { card.GetNode().rotation.z = 17.0f; }, false},
        {"the chip recoloured",
         [&] {
             chip.color = {0, 1, 1, 1};
         },
         false},
        {"the chip removed", [&] { chip.GetNode().SetActive(false); }, false},
        {"nothing changed", [] {}, false},
        {"a second veil",
         [&] {
             veil2 = &AddImage(tree.SceneRoot(), "Veil2", {0, 0, 0}, {720, 1280}, {0, 0, 0.2f, 0.4f}).GetNode();
             veil2->fillScreen = true;
         },
         true},
        {"the panel shrunk over two veils",
         [&] {
             panel.scale = {0.6f, 0.6f, 1};
         },
         true},
        {"the second veil gone", [&] { veil2->SetActive(false); }, true},
        {"the panel back",
         [&] {
             panel.scale = {1, 1, 1};
         },
         false},
        {"drawn into between frames",
         [&] {
             renderer->BeginFrame();
             renderer->Clear({1, 0, 1, 1});
             renderer->EndFrame();
         },
         true},
        {"after it", [&] { panel.position.y = 20.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        tree.Step();
        auto frame = Frame();
        std::uint64_t drawn = 0, kept = 0;
        for (const auto& layer : scenes.Layers()) {
            drawn += layer.pixels;
            kept += layer.kept;
        }
        if (c.whole)
            EXPECT_EQ(kept, 0u);
        else
            EXPECT_LT(drawn, 720u * 1280u) << "drawn again in the changed box alone";

        auto fresh = render::sdl::SdlRenderer::CreateSoftware(720, 1280);
        render::SceneRenderer whole;
        whole.background = scenes.background;
        whole.Render(tree, *fresh);
        render::FrameImage expected;
        ASSERT_TRUE(fresh->ReadFrame(expected));
        int differing = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) differing += frame.At(x, y) != expected.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace

namespace {

// A panel whose corners are rounded hides what lies below its opaque inside, at its own size and stretched
// (a scale tween on its way), and the frame is exactly the one that drawing every copy whole gives.
TEST_F(SceneRendererTest, APanelsOpaqueInsideHidesWhatLiesBelowIt) {
    for (float scale : {1.0f, 0.7f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "panel at " << scale);
        tree.SceneRoot().Visit([](Node& n) {
            if (n.Parent()) n.Destroy();
            return true;
        });
        tree.Step();
        for (int v = 0; v < 24; ++v)
            AddImage(tree.SceneRoot(), "Table", {-345.0f + v * 30.0f, 0, 0}, {30, 1280},
                     {v / 23.0f, 0.4f, 1.0f - v / 23.0f, 1});
        AddImage(tree.SceneRoot(), "Veil", {0, 0, 0}, {720, 1280}, {0, 0, 0, 0.55f}).GetNode().fillScreen = true;
        Node& panel = AddImage(tree.SceneRoot(), "Panel", {0, 0, 0}, {400, 600}, {}, "rounded").GetNode();
        panel.scale = {scale, scale, 1};
        panel.scaleHeading = scene::Vector3{1, 1, 1};
        auto frame = Frame();
        std::uint64_t tablePixels = 0;
        for (const auto& layer : scenes.Layers())
            if (layer.name == "Table") tablePixels += layer.pixels;
        const auto shown = static_cast<std::uint64_t>(400 * scale) * static_cast<std::uint64_t>(600 * scale);
        EXPECT_LT(tablePixels, 720u * 1280u - shown / 2) << "the table under the panel's inside left out";

        renderer->BeginFrame();
        renderer->Clear(scenes.background);
        for (int v = 0; v < 24; ++v) {
            render::TextureDraw draw;
            draw.x = v * 30;
            draw.width = 30;
            draw.height = 1280;
            draw.color = {v / 23.0f, 0.4f, 1.0f - v / 23.0f, 1};
            renderer->Draw(renderer->Textures().Solid(30, 1280), draw);
        }
        render::TextureDraw veil;
        veil.width = 720;
        veil.height = 1280;
        veil.color = {0, 0, 0, 0.55f};
        renderer->Draw(renderer->Textures().Solid(720, 1280), veil);
        render::TextureDraw draw;
        draw.width = static_cast<int>(std::lround(400 * scale));
        draw.height = static_cast<int>(std::lround(600 * scale));
        draw.x = static_cast<int>(std::lround(360 - 200 * scale));
        draw.y = static_cast<int>(std::lround(640 - 300 * scale));
        renderer->Draw(renderer->Textures().Art("rounded", 400, 600), draw);
        renderer->EndFrame();
        render::FrameImage expected;
        ASSERT_TRUE(renderer->ReadFrame(expected));
        int differing = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) differing += frame.At(x, y) != expected.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
