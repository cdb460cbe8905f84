// A whole frame of the app loop at 1080x2340 on the headless software renderer: 500 visible nodes
// (images, shapes, texts) of which 50 run tweens. Targets: update + render median ≤ 4 ms, update
// alone ≤ 0.2 ms. At rest, drawing only changes: nothing presented.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/TweenService.h"
#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;
// Keep this a multiple of the 5 columns: the row count is an integer division, so 127 would still
// give 25 rows and put the last two cards below the bottom edge.
constexpr int CARDS = 125;  // four nodes each
constexpr int TWEENS = 50;

const char* const ICONS[] = {"icon_bank", "icon_pay", "icon_receive", "icon_transfer", "icon_gift"};

scene::Node& Add(scene::Node& parent, const char* name, float x, float y, float w, float h) {
    auto& node = parent.CreateChild(name);
    node.position = {x, y, 0.0f};
    node.size = {w, h};
    return node;
}

// Keeps a node moving between two places for as long as the benchmark runs.
void Bounce(scene::Node& node, float dx) {
    // The callback outlives this call, so it holds a handle and checks it; a node that is gone
    // ends the chain.
    scene::Handle<scene::Node> handle(&node);
    auto target = node.position;
    target.x += dx;
    anim::TweenService::Main().Move(node, node, target, 0.5f, {.onComplete = [handle, dx] {
                                        // Each leg starts where the last one ended, with the sign
                                        // flipped: -6 first, then +6 back to the start.
                                        if (auto* n = handle.Get()) Bounce(*n, -dx);
                                    }});
}

struct App {
    scene::SceneTree tree;
    host::FrameLoop loop{tree};
    std::unique_ptr<render::sdl::SdlRenderer> renderer;

    explicit App(bool draw, int tweens = TWEENS) {
        scene::SceneTree::SetCurrent(&tree);
        anim::TweenService::Install(tree);
        input::Input::Main().SetScreenPixels(WIDTH, HEIGHT);
        tree.SetScreenSize({720.0f, 720.0f * HEIGHT / WIDTH});
        if (draw) {
            renderer = render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
            loop.SetRenderer(renderer.get());
        }
        scene::Vector2 screen = tree.ScreenSize();
        auto& root = tree.SceneRoot();
        const int columns = 5, rows = CARDS / columns;
        float cellW = 720.0f / columns, cellH = screen.y / rows;
        for (int i = 0; i < CARDS; ++i) {
            int row = i / columns, column = i % columns;
            float x = -360.0f + cellW * (static_cast<float>(column) + 0.5f);
            float y = screen.y * 0.5f - cellH * (static_cast<float>(row) + 0.5f);
            auto& card = Add(root, "Card", x, y, cellW - 8.0f, cellH - 6.0f);
            auto& panel = card.AddComponent<ui::Shape>();
            panel.color = {0.96f, 0.93f, 0.85f, 1.0f};
            panel.cornerRadius = 10.0f;
            Add(card, "Icon", -cellW * 0.5f + 24.0f, 0.0f, 32.0f, 32.0f).AddComponent<ui::Image>().sprite =
                ICONS[i % 5];
            auto& label = Add(card, "Label", 16.0f, 0.0f, cellW - 56.0f, cellH - 10.0f).AddComponent<ui::Text>();
            label.text = i % 3 == 0 ? "<b>$ " + std::to_string(100 * i) + "</b>"
                                    : "Jogador " + std::to_string(i % 6 + 1);
            label.fontSize = 18.0f;
            label.color = {0.15f, 0.15f, 0.18f, 1.0f};
            auto& pin = Add(card, "Pin", cellW * 0.5f - 12.0f, cellH * 0.5f - 12.0f, 12.0f, 12.0f);
            auto& dot = pin.AddComponent<ui::Shape>();
            dot.shape = ui::ShapeKind::Ellipse;
            dot.color = {0.9f, 0.2f, 0.2f, 1.0f};
            if (i < tweens) Bounce(pin, -6.0f);  // small moves keep the rasters cached
        }
        for (int i = 0; i < 30; ++i) loop.Frame(1.0 / 60.0);  // warm-up: every raster cached
    }
    ~App() {
        anim::TweenService::Main().Clear();
        scene::SceneTree::SetCurrent(nullptr);
    }
};

void BM_FrameUpdateAndRender(benchmark::State& state) {
    App app(true);
    // The app is built before the loop, so set-up and warm-up stay out of the timing; every frame
    // advances the same 1/60 s however long it took.
    for (auto _ : state) app.loop.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameUpdateAndRender)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same 500 nodes at rest in a window's loop, drawing only changes: the copies are collected and
// compared, nothing is drawn. Reports the frames presented (none once it rests).
void BM_FrameAtRestDrawingOnlyChanges(benchmark::State& state) {
    App app(true, 0);
    app.loop.SetDrawOnlyChanges(true);
    app.loop.Frame(1.0 / 60.0);
    const auto before = app.loop.FramesPresented();
    for (auto _ : state) app.loop.Frame(1.0 / 60.0);
    state.counters["presented"] = static_cast<double>(app.loop.FramesPresented() - before);
}
BENCHMARK(BM_FrameAtRestDrawingOnlyChanges)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameUpdateOnly(benchmark::State& state) {
    App app(false);
    for (auto _ : state) app.loop.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
