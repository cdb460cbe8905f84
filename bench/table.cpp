// The game table. TableReceiptFrame: one frame of the Game scene (six players, colour mode) while a
// payment machine prints its receipt, at 1080x2340 on the headless software renderer; every measured
// frame lies in the first 1.5 s of the print, while the paper moves (a new print is made, untimed,
// when that time is over). Target: median at most 4 ms over the whole 1.5 s (0/90).
// SaveAfterMovement: a payment recorded in a six-player match of 2 000 records, then ManagerStorage's
// save (snapshot, encoding, atomic write with sync) into a temporary data folder. Target: median at
// most 2 ms.
// TableReceiptGrowth: the same print, each frame timed on its own: the medians of the frames while
// the paper only moves (0-48) and while it also grows (48-90) from the same run, and their ratio.
// Target: grow_ms at most 3 times move_ms. Also reports the 95th percentile and the longest frame.
// PopupScaleInFrame: one frame of the table while the settings popup's panel scales in from 0 to 1
// in 0.3 s (the popup opened over the table, its panel's scale tweened). Target: median at most 4 ms.
// All report the machine's one-minute load average: other builds may share the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
#include "game/machines/ScreenMachine.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerTime.h"
#include "game/services/ScreenInputValue.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "game/table/ManagerGame.h"

using game::ManagerGame;
using game::MyUtil;
using Colour = MyUtil::ColorPinType;
using TType = game::Transaction::TransactionType;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int PRINT_FRAMES = 90;   // the paper's move lasts 1.5 s
constexpr int SETTLE_FRAMES = 80;  // a slide of the strip lasts 1 s

void SetLoadAverage(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

std::string TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "maq-bench-table-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

void SixPlayers(std::int64_t initialMoney) {
    MyUtil::Reset();
    const char* names[] = {"Ana Lúcia", "Bruno", "Carla", "Davi", "Érica", "Fernanda"};
    for (int i = 0; i < 6; ++i) {
        auto c = static_cast<Colour>(i);
        MyUtil::players.push_back(std::make_shared<game::Player>(i + 1, names[i], initialMoney,
                                                                 MyUtil::GetColorByEnum(c),
                                                                 MyUtil::GetDisabledColorByEnum(c), c));
    }
    game::Ledger::Open(initialMoney);
}

// The app on the Game scene: managers, a silent sound device, a data folder of its own.
struct Table {
    engine::audio::recording::RecordingAudioDevice device;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    std::unique_ptr<engine::render::sdl::SdlRenderer> renderer;
    std::string folder = TemporaryFolder();

    Table() {
        game::RegisterGameTypes();
        engine::platform::FileSystem::SetDataFolder(folder);
        SixPlayers(10000);
        MyUtil::playWithCards = false;

        bench_support::PrepareStage(tree, device, WIDTH, HEIGHT);
        tree.LoadSceneNow("Empty");
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        tree.LoadSceneNow("Game");
        if (game::ManagerScene::Instance)
            game::ManagerScene::Instance->actualScene = game::ManagerScene::SceneType::Game;
        renderer = engine::render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
        loop.SetRenderer(renderer.get());
        Frames(2);

        // The menu, a payment of 100 on the keypad, the machine waiting for a colour.
        Press(tree.SceneRoot().Find("CanvasPopup/PopupStart/Panel/ButtonStart"));
        Press(tree.SceneRoot().Find("Table/Strip/Menu/Operations/ButtonPayBank"));
        Frames(SETTLE_FRAMES, false);
        auto* keypad = Table::Keypad();
        keypad->OnClick1();
        keypad->OnClick0();
        keypad->OnClick0();
        keypad->OnClickOk();
        Frames(SETTLE_FRAMES, false);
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

    static void Press(engine::scene::Node* node) {
        auto* button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
        if (!button || !button->Press()) throw std::runtime_error("button not there");
    }

    static game::ScreenInputValue* Keypad() {
        engine::scene::Node* screen = ManagerGame::Instance->popupStep2.Get();
        auto* keypad = screen ? screen->GetComponentInChildren<game::ScreenInputValue>() : nullptr;
        if (!keypad) throw std::runtime_error("no keypad");
        return keypad;
    }

    static game::ScreenMachine* Machine() {
        engine::scene::Node* screen = ManagerGame::Instance->popupStep3.Get();
        auto* machine = screen ? screen->GetComponentInChildren<game::ScreenMachine>() : nullptr;
        if (!machine) throw std::runtime_error("no machine");
        return machine;
    }

    void Frame() {
        loop.Frame(FRAME_SECONDS);
        device.ClearCalls();
    }
    void Frames(int count, bool draw = true) {
        loop.SetRenderer(draw ? renderer.get() : nullptr);
        for (int i = 0; i < count; ++i) Frame();
        loop.SetRenderer(renderer.get());
    }

    // Ana taps her colour: the receipt starts to print.
    void Print() {
        game::ScreenMachine* machine = Machine();
        machine->OnClickPointRed();
        if (!machine->HasPrinted()) throw std::runtime_error("the receipt did not print");
    }

    // Back to the keypad (the machine goes when the strip arrives), OK again: a new machine waits.
    void NewMachine() {
        ManagerGame::Instance->OnClickBack();
        Frames(SETTLE_FRAMES, false);
        Keypad()->OnClickOk();
        Frames(SETTLE_FRAMES, false);
    }
};

// Frames range(0) to range(1) of the print (60 a second): the paper moves from the start and grows
// from 0.8 s on, so 0-48 is the move alone and 48-90 the move with the paper growing.
void BM_TableReceiptFrame(benchmark::State& state) {
    const int first = static_cast<int>(state.range(0));
    const int last = static_cast<int>(state.range(1));
    Table table;
    auto restart = [&table, first] {
        table.NewMachine();
        table.Print();
        table.Frames(first);
    };
    table.Print();
    table.Frames(first);
    int printed = first;
    const auto& textures = table.renderer->Textures();
    std::uint64_t rasters = 0;
    for (auto _ : state) {
        if (printed == last) {
            state.PauseTiming();
            restart();
            printed = first;
            state.ResumeTiming();
        }
        const std::uint64_t before = textures.Misses();
        table.Frame();
        rasters += textures.Misses() - before;
        ++printed;
    }
    // Pictures rasterised anew per frame (the cache keeps each at the pixel size it is drawn at).
    state.counters["rasters"] = benchmark::Counter(static_cast<double>(rasters), benchmark::Counter::kAvgIterations);
    SetLoadAverage(state);
}
BENCHMARK(BM_TableReceiptFrame)
    ->Args({0, PRINT_FRAMES})
    ->Args({0, 48})
    ->Args({48, PRINT_FRAMES})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

constexpr int GROW_FRAME = 48;  // the paper starts to grow 0.8 s into the print

// One iteration is a whole print of 90 frames, each timed; the machine is made anew between prints.
void BM_TableReceiptGrowth(benchmark::State& state) {
    Table table;
    std::vector<double> move, grow;
    double longest = 0.0;
    int longestFrame = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!first) table.NewMachine();
        first = false;
        table.Print();
        state.ResumeTiming();
        for (int frame = 0; frame < PRINT_FRAMES; ++frame) {
            auto begin = std::chrono::steady_clock::now();
            table.Frame();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            (frame < GROW_FRAME ? move : grow).push_back(ms);
            if (ms > longest) {
                longest = ms;
                longestFrame = frame;
            }
        }
    }
    const double moveMs = Median(move), growMs = Median(grow);
    std::vector<double> all = move;
    all.insert(all.end(), grow.begin(), grow.end());
    std::sort(all.begin(), all.end());
    state.counters["p95_ms"] = all.empty() ? 0.0 : all[all.size() * 95 / 100];
    state.counters["max_ms"] = longest;
    state.counters["max_frame"] = longestFrame;  // the first: the machine drawn for the first time
    state.counters["move_ms"] = moveMs;
    state.counters["grow_ms"] = growMs;
    state.counters["ratio"] = moveMs > 0.0 ? growMs / moveMs : 0.0;
    SetLoadAverage(state);
}
BENCHMARK(BM_TableReceiptGrowth)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

constexpr int SCALE_IN_FRAMES = 18;  // 0.3 s

// The settings popup over the table, its panel scaling in; one iteration is one frame, the popup is
// opened anew (untimed) when its panel has arrived.
void BM_PopupScaleInFrame(benchmark::State& state) {
    Table table;
    engine::scene::Node* popup = nullptr;
    int frame = SCALE_IN_FRAMES;
    auto open = [&] {
        if (popup) popup->Destroy();
        table.Frames(2, false);
        popup = game::ManagerPopup::InstantiatePopupCanvas(game::ManagerPopup::Instance->templatePopupSettings);
        engine::scene::Node* panel = popup ? popup->Find("Panel") : nullptr;
        if (!panel) throw std::runtime_error("no settings panel");
        panel->scale = {0.0f, 0.0f, 1.0f};
        engine::anim::TweenService::Main().Scale(*panel, *panel, 1.0f, SCALE_IN_FRAMES * FRAME_SECONDS);
        frame = 0;
    };
    const auto& textures = table.renderer->Textures();
    std::uint64_t rasters = 0;
    for (auto _ : state) {
        if (frame == SCALE_IN_FRAMES) {
            state.PauseTiming();
            open();
            state.ResumeTiming();
        }
        const std::uint64_t before = textures.Misses();
        table.Frame();
        rasters += textures.Misses() - before;
        ++frame;
    }
    state.counters["rasters"] = benchmark::Counter(static_cast<double>(rasters), benchmark::Counter::kAvgIterations);
    SetLoadAverage(state);
}
BENCHMARK(BM_PopupScaleInFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A match of six players with 2 000 records in all: transfers and bank payments in turn, balances kept
// equal to the records.
void Match2000() {
    SixPlayers(10000);
    std::size_t made = 6;
    for (std::size_t k = 0; made < 2000; ++k) {
        auto& a = MyUtil::players[k % 6];
        auto& b = MyUtil::players[(k + 1) % 6];
        if (k % 2 == 0) {
            a->money -= 150;
            b->money += 150;
            game::Ledger::RecordTransfer(a, b, 150);
            made += 2;
        } else {
            a->money += 200;
            game::Ledger::Append(a, TType::ReceiveBank, 200);
            ++made;
        }
    }
}

void BM_SaveAfterMovement(benchmark::State& state) {
    const std::string folder = TemporaryFolder();
    engine::platform::FileSystem::SetDataFolder(folder);
    Match2000();
    game::ManagerStorage storage;
    const auto& payer = MyUtil::players[2];
    auto& list = MyUtil::transactions[static_cast<std::size_t>(payer->id)];
    for (auto _ : state) {
        // The movement: a payment to the bank, then the save the table makes after it.
        payer->money -= 50;
        game::Ledger::Append(payer, TType::PayBank, 50);
        if (auto saved = storage.SaveGame(); !saved) state.SkipWithError(saved.Error().c_str());
        // Undone, so that every save holds 2 001 records.
        list.pop_back();
        payer->money += 50;
    }
    SetLoadAverage(state);
    MyUtil::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAfterMovement)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
