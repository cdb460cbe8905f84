// One frame of 500 visible nodes (images, shapes, texts) at 1080x2340 on the headless software
// renderer, after warm-up (every raster cached). Target: median at most 4 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;
constexpr int COLUMNS = 4;
constexpr int ROWS = 31;  // 124 cards of 4 nodes, plus a background and a 3-node header: 500 nodes

// Build picks a name by card index modulo 10, so the list must hold at least ten; card 13 shows
// the fourth.
const char* const ICONS[] = {"icon_bank",   "icon_pay",       "icon_receive", "icon_transfer", "icon_gift",
                             "icon_salary", "icon_statement", "icon_coin",    "icon_star",     "icon_players"};

// Hands the new node over to the parent and returns AddChild's reference, on which callers hang
// components and further children. The position is relative to the parent.
scene::Node& Add(scene::Node& parent, const char* name, float x, float y, float w, float h) {
    auto node = std::make_unique<scene::Node>(name);
    node->position = {x, y, 0.0f};
    node->size = {w, h};
    return parent.AddChild(std::move(node));
}

// A statement-like screen: a gradient background, a header, and a grid of cards each with a
// rounded panel, an icon, a label and a colour pin.
void Build(scene::SceneTree& tree, int turned) {
    // Header and grid are placed from this size, so the tree must be given its screen size before
    // Build runs.
    scene::Vector2 screen = tree.ScreenSize();
    auto& root = tree.SceneRoot();
    auto& background = root.AddChild(std::make_unique<scene::Node>("Background"));
    background.size = screen;
    auto& fill = background.AddComponent<ui::Shape>();
    fill.color = {0.16f, 0.39f, 0.31f, 1.0f};
    fill.gradient = true;
    fill.gradientColor = {0.10f, 0.28f, 0.22f, 1.0f};

    // Positions count from the screen's centre with y upwards: at a height of 1560 the header is
    // centred at 730 and spans 680 to 780, the top edge.
    auto& header = Add(root, "Header", 0.0f, screen.y * 0.5f - 50.0f, 720.0f, 100.0f);
    header.AddComponent<ui::Shape>().color = {0.17f, 0.17f, 0.2f, 1.0f};
    auto& title = Add(header, "Title", 40.0f, 0.0f, 560.0f, 80.0f).AddComponent<ui::Text>();
    title.text = "Extrato do jogador";
    title.font = ui::TextFont::Display;
    title.fontSize = 44.0f;
    Add(header, "Logo", -310.0f, 0.0f, 72.0f, 72.0f).AddComponent<ui::Image>().sprite = "icon_coin";

    // On a 720 by 1560 screen a cell is 180 wide and 1460 / 31, about 47.1, high; the 100 taken
    // off is the header's height.
    float cellW = 720.0f / COLUMNS, cellH = (screen.y - 100.0f) / ROWS;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            int index = row * COLUMNS + column;
            // The added half moves from a cell's edge to its middle: column 0 lies at -270 and
            // column 3 at 270.
            float x = -360.0f + cellW * (static_cast<float>(column) + 0.5f);
            float y = screen.y * 0.5f - 100.0f - cellH * (static_cast<float>(row) + 0.5f);
            auto& card = Add(root, "Card", x, y, cellW - 8.0f, cellH - 6.0f);
            auto& panel = card.AddComponent<ui::Shape>();
            panel.color = {0.96f, 0.93f, 0.85f, 1.0f};
            panel.cornerRadius = 10.0f;
            panel.strokeWidth = 2.0f;
            panel.strokeColor = {0.6f, 0.55f, 0.45f, 1.0f};
            auto& icon = Add(card, "Icon", -cellW * 0.5f + 26.0f, 0.0f, 36.0f, 36.0f);
            icon.AddComponent<ui::Image>().sprite = ICONS[index % 10];
            // Starting at 15 keeps even card 0 visibly turned; with an argument of 5 the angles
            // are 15, 25, 35, 45 and 55.
            if (index < turned) icon.rotation.z = 15.0f + static_cast<float>(index) * 10.0f;
            auto& label = Add(card, "Label", 18.0f, 0.0f, cellW - 60.0f, cellH - 10.0f).AddComponent<ui::Text>();
            // Each label gets a text of its own, so no two cards show the same string: card 3
            // reads "$ 300" in bold tags, card 4 "Jogador 4".
            label.text = index % 3 == 0 ? "<b>$ " + std::to_string(100 * index) + "</b>"
                                        : "Jogador " + std::to_string(index);
            label.fontSize = 20.0f;
            label.color = {0.15f, 0.15f, 0.18f, 1.0f};
            label.alignment = ui::TextAlignment::Left;
            auto& pin = Add(card, "Pin", cellW * 0.5f - 14.0f, cellH * 0.5f - 14.0f, 12.0f, 12.0f);
            auto& dot = pin.AddComponent<ui::Shape>();
            dot.shape = ui::ShapeKind::Ellipse;
            dot.color = {0.9f, 0.2f, 0.2f, 1.0f};
            // Of the 124 cards, 25 (0, 5, up to 120) get a pin at 60% alpha.
            if (index % 5 == 0) pin.tint = {1.0f, 1.0f, 1.0f, 0.6f};  // some translucent nodes
        }
    }
}

// The tree is built once, outside the timed loop, and nothing in it changes between iterations, so
// each one draws the same picture.
void RenderFrame(benchmark::State& state) {
    scene::SceneTree tree;
    // The float comes first, so no integer division cuts the ratio: 720 * 2340 / 1080 = 1560, the
    // same proportions as the target.
    tree.SetScreenSize({720.0f, 720.0f * HEIGHT / WIDTH});
    Build(tree, static_cast<int>(state.range(0)));
    auto renderer = render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
    render::SceneRenderer scenes;
    for (int i = 0; i < 3; ++i) scenes.Render(tree, *renderer);  // warm-up: rasters cached
    for (auto _ : state) {
        scenes.Render(tree, *renderer);
        renderer->Present();
    }
    int nodes = 0;
    // Leaves out the root, which has no parent: 1 background, 3 header nodes and 124 * 4 card
    // nodes make 500.
    tree.SceneRoot().Visit([&](scene::Node& n) {
        nodes += n.Parent() ? 1 : 0;
        return true;
    });
    state.counters["nodes"] = nodes;
    state.counters["textureMB"] = static_cast<double>(renderer->Textures().Bytes()) / (1024.0 * 1024.0);
}

}  // namespace

// Argument: how many icons are turned (drawn through SDL's rotating copy).
BENCHMARK(RenderFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
