// The match history. HistoryScrollFrame: the history popup of a match of 2 000 movements (six players,
// colour mode) opened over the Game scene at 1080x2340 on the headless software renderer, then scrolled
// by its content moving 40 layout units a frame (down the list and back); one frame timed each.
// Target: median at most 4 ms. HistoryOpen: the popup opened (rows built from the journal) and its first
// frame drawn. SaveFileHistory: `savefile history` of a saved match of 20 000 movements with its journal
// (read, reconciled, every line written to a string). Target: at most 100 ms.
// All report the machine's one-minute load average: other builds may share the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/BenchStage.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/host/FrameLoop.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"
#include "game/popups/PopupHistory.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/StorageCommands.h"
#include "game/table/ManagerGame.h"

using game::MatchJournal;
using game::MyUtil;
using Type = game::Transaction::TransactionType;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;

// The counter is left out when getloadavg yields no sample, so a missing load1 means unknown and
// not an idle machine.
void SetLoadAverage(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

// mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so the returned pattern is
// the name of the folder just made. The caller has to remove it.
std::string TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "maq-bench-history-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

// Six players and `movements` journaled movements: payments, deposits, transfers, salaries, in turn.
void Match(int movements) {
    MyUtil::Reset();
    const char* names[] = {"Ana Lúcia", "Bruno", "Carla", "Davi", "Érica", "Fernanda"};
    for (int i = 0; i < 6; ++i) {
        auto c = static_cast<MyUtil::ColorPinType>(i);
        MyUtil::players.push_back(std::make_shared<game::Player>(i + 1, names[i], 100000, MyUtil::GetColorByEnum(c),
                                                                 MyUtil::GetDisabledColorByEnum(c), c));
    }
    // The ledger opens with the same amount each player starts with, so balances and ledger agree
    // before the first movement.
    game::Ledger::Open(100000);
    for (int m = 0; m < movements; ++m) {
        auto& a = MyUtil::players[static_cast<std::size_t>(m % 6)];
        // The neighbour in the ring is never the player itself: m = 5 pairs index 5 with index 0.
        auto& b = MyUtil::players[static_cast<std::size_t>((m + 1) % 6)];
        // Amounts run from 100 to 999 and start over: m = 899 gives 999, m = 900 gives 100 again.
        const std::int64_t v = 100 + m % 900;
        // Each case changes the balance first, then writes the same amount to ledger and journal;
        // a new case must do all three or the two records part. As 4 and 6 are both even, players
        // at even indexes only give and those at odd indexes only gain: m = 2 moves 102 from index
        // 2 to index 3, m = 3 pays a salary to index 3.
        switch (m % 4) {
            case 0:
                a->money -= v;
                game::Ledger::Append(a, Type::PayBank, v);
                MatchJournal::RecordPayBank(*a, v);
                break;
            case 1:
                a->money += v;
                game::Ledger::Append(a, Type::ReceiveBank, v);
                MatchJournal::RecordReceiveBank(*a, v);
                break;
            case 2:
                a->money -= v;
                b->money += v;
                game::Ledger::RecordTransfer(a, b, v);
                MatchJournal::RecordTransfer(*a, *b, v);
                break;
            default:
                a->money += 12000;
                game::Ledger::Append(a, Type::ReceiveSalary, 12000);
                MatchJournal::RecordSalary(*a, 12000, "Empreendedor");
        }
    }
}

// Members are destroyed in reverse order, so the device and the tree outlive the loop that runs on
// them. Keep the device declared ahead of the tree, which plays through it.
struct Table {
    engine::audio::recording::RecordingAudioDevice device;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    std::unique_ptr<engine::render::sdl::SdlRenderer> renderer;
    std::string folder = TemporaryFolder();

    Table() {
        game::RegisterGameTypes();
        engine::platform::FileSystem::SetDataFolder(folder);
        // The match has to exist before the Game scene loads, because the scene is built over
        // these players.
        Match(2000);
        bench_support::PrepareStage(tree, device, WIDTH, HEIGHT);
        tree.LoadSceneNow("Empty");
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        tree.LoadSceneNow("Game");
        // The scene was loaded straight through the tree, so the manager is told by hand which one
        // is showing, as the app does for a start with --scene.
        if (game::ManagerScene::Instance)
            game::ManagerScene::Instance->actualScene = game::ManagerScene::SceneType::Game;
        renderer = engine::render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
        loop.SetRenderer(renderer.get());
        Frames(2);
        auto* start = tree.SceneRoot().Find("CanvasPopup/PopupStart/Panel/ButtonStart");
        if (auto* button = start ? start->GetComponent<engine::ui::Button>() : nullptr) button->Press();
        // One second of simulated time lets the start popup finish closing before anything is
        // measured.
        Frames(60);
    }
    ~Table() {
        engine::scene::SceneTree::SetCurrent(nullptr);
        // The game's nodes go while device, renderer and data folder still exist; only then is the
        // main device unset and the folder removed.
        tree.LoadSceneNow("Empty");
        engine::audio::AudioDevice::SetMain(nullptr);
        MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.Frame(1.0 / 60.0);
            // The recording device would otherwise gather calls frame after frame and grow during
            // a long run.
            device.ClearCalls();
        }
    }
    // Clicks the real history handler, then searches the root's children for the popup it made.
    // The first match is returned, so an earlier popup must be gone before the next call.
    game::PopupHistory* Open() {
        game::ManagerGame::Instance->OnClickHistory();
        for (auto& child : tree.SceneRoot().Children())
            if (auto* found = child->GetComponentInChildren<game::PopupHistory>()) return found;
        throw std::runtime_error("no history");
    }
};

void BM_HistoryScrollFrame(benchmark::State& state) {
    Table table;
    game::PopupHistory* history = table.Open();
    table.Frames(30);
    engine::scene::Node* content = history->content.Get();
    const float top = content->position.y;
    // The scroll range is the content's height less the viewport's: 5000 units of rows in a view
    // of 1000 would leave 4000 to travel.
    const float bottom = top + content->size.y - history->viewport->size.y;
    float step = 40.0f;
    for (auto _ : state) {
        content->position.y += step;
        // The turn comes after an edge is passed, so the list overshoots by at most one step and
        // the next frame brings it back.
        if (content->position.y > bottom || content->position.y < top) step = -step;
        table.loop.Frame(1.0 / 60.0);
        table.device.ClearCalls();
    }
    // Match(2000) must give one row more than its movements; a shorter list would make the timing
    // meaningless.
    if (history->RowCount() != 2001) state.SkipWithError("the history does not hold every movement");
    SetLoadAverage(state);
}
BENCHMARK(BM_HistoryScrollFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_HistoryOpen(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        game::PopupHistory* history = table.Open();
        table.loop.Frame(1.0 / 60.0);
        // Only the click, the search and the first frame are timed. Removing the popup and the two
        // frames that follow stay outside the clock.
        state.PauseTiming();
        history->GetNode().Destroy();
        table.Frames(2);
        state.ResumeTiming();
    }
    SetLoadAverage(state);
}
BENCHMARK(BM_HistoryOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveFileHistory(benchmark::State& state) {
    const std::string folder = TemporaryFolder();
    engine::platform::FileSystem::SetDataFolder(folder);
    Match(20000);
    if (!game::ManagerStorage::WriteSaveFile(game::ManagerStorage::SavedGamePath(), [] {
            game::SaveDataModel model;
            model.players = game::ManagerStorage::CastToListPlayerModel(MyUtil::players);
            model.transactions = game::ManagerStorage::CastToTransactionModel(MyUtil::transactions);
            return model;
        }()))
        throw std::runtime_error("the match was not written");
    if (!game::ManagerStorage::WriteJournal()) throw std::runtime_error("the journal was not written");
    // With the match cleared from memory, the command has to work from the two files just written.
    MyUtil::Reset();
    std::size_t lines = 0;
    for (auto _ : state) {
        // Fresh streams for every pass keep the line count to a single run; the empty input gives
        // the command nothing to read.
        std::istringstream in;
        std::ostringstream out, err;
        if (game::RunStorageCommand({"savefile", "history"}, folder, in, out, err) != 0)
            state.SkipWithError(err.str().c_str());
        const std::string text = out.str();
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    // Checked once, after the loop, against the last pass: 20000 movements and one further line.
    if (lines != 20001) state.SkipWithError("not one line per movement");
    state.counters["lines"] = static_cast<double>(lines);
    SetLoadAverage(state);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SaveFileHistory)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
