// The event cards. CardFlipFrame: one frame of the Game scene (six players) while an event card turns
// (the animator's "virar": its width closes and opens on the face) and its action button starts to grow,
// at 1080x2340 on the headless software renderer. Every measured frame lies in the first 0.75 s after
// the tap (a new card is dealt, untimed, when that time is over). Target: median at most 4 ms.
// CardStillFrame: the same scene with the card face up and nothing moving, the floor of the above.
// Both report the machine's one-minute load average: other builds may share the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchStage.h"
#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupCard.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ManagerScene.h"

using game::MyUtil;
using Colour = MyUtil::ColorPinType;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int TURN_FRAMES = 45;  // the flip (0.45 s) and the button's first 0.25 s of growing

void SetLoadAverage(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

std::string TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "maq-bench-cards-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

// The app on the Game scene with six players, the start popup closed.
struct Table {
    engine::audio::recording::RecordingAudioDevice device;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    std::unique_ptr<engine::render::sdl::SdlRenderer> renderer;
    std::string folder = TemporaryFolder();
    engine::scene::Handle<engine::scene::Node> card;
    int deal = 0;

    Table() {
        game::RegisterGameTypes();
        engine::platform::FileSystem::SetDataFolder(folder);
        MyUtil::Reset();
        for (int i = 0; i < 6; ++i) {
            auto c = static_cast<Colour>(i);
            MyUtil::players.push_back(std::make_shared<game::Player>(i + 1, "Jogador", 10000, MyUtil::GetColorByEnum(c),
                                                                     MyUtil::GetDisabledColorByEnum(c), c));
        }
        game::Ledger::Open(10000);

        bench_support::PrepareStage(tree, device, WIDTH, HEIGHT);
        tree.LoadSceneNow("Empty");
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        tree.LoadSceneNow("Game");
        if (game::ManagerScene::Instance)
            game::ManagerScene::Instance->actualScene = game::ManagerScene::SceneType::Game;
        renderer = engine::render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
        loop.SetRenderer(renderer.get());
        Frames(2);
        auto* start = tree.SceneRoot().Find("CanvasPopup/PopupStart/Panel/ButtonStart");
        auto* button = start ? start->GetComponent<engine::ui::Button>() : nullptr;
        if (!button || !button->Press()) throw std::runtime_error("no start button");
        Frames(2);
    }

    ~Table() {
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.LoadSceneNow("Empty");
        engine::anim::TweenService::Main().Clear();
        engine::audio::AudioDevice::SetMain(nullptr);
        MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Frame() {
        loop.Frame(FRAME_SECONDS);
        device.ClearCalls();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // A new card face down (lucky and unlucky in turn), drawn once, then tapped.
    void DealAndTurn() {
        if (auto* old = card.Get()) old->Destroy();
        auto* popups = game::ManagerPopup::Instance;
        card = game::ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupCard);
        auto* popup = card ? card->GetComponent<game::PopupCard>() : nullptr;
        if (!popup) throw std::runtime_error("no card popup");
        popup->Config(MyUtil::CARDS[(deal++ % 2) ? 12 : 9]);
        Frames(2);
        popup->OnClickTurn();
    }
};

void BM_CardFlipFrame(benchmark::State& state) {
    Table table;
    table.DealAndTurn();
    int turned = 0;
    const auto& textures = table.renderer->Textures();
    std::uint64_t rasters = 0;
    for (auto _ : state) {
        if (turned == TURN_FRAMES) {
            state.PauseTiming();
            table.DealAndTurn();
            turned = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = textures.Misses();
        table.Frame();
        rasters += textures.Misses() - before;
        ++turned;
    }
    // Pictures rasterised anew per frame (the cache keeps each at the pixel size it is drawn at).
    state.counters["rasters"] = benchmark::Counter(static_cast<double>(rasters), benchmark::Counter::kAvgIterations);
    SetLoadAverage(state);
}
BENCHMARK(BM_CardFlipFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// For comparison: a frame of the same scene with the card face up and still (nothing rasterised).
void BM_CardStillFrame(benchmark::State& state) {
    Table table;
    table.DealAndTurn();
    table.Frames(120);
    for (auto _ : state) table.Frame();
    SetLoadAverage(state);
}
BENCHMARK(BM_CardStillFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
