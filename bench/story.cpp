// The story of a finished match. StoryFirstFrame: the story popup of a six-player match of 2 000
// movements opened over the main menu (as from the game over: the veil and the buttons' art already
// drawn once), its first frame at 1080x2340 on the headless software renderer: the popup made from its
// template, the chart laid out and rasterised, every text of the popup rasterised anew (the text cache is
// emptied before each opening). Target: at most 8 ms.
// StoryBuild: the story and summaries of that match built from its 2 000 movements.
// MenuFrame and StoryLaterFrame, for comparison: a frame of the menu alone, and a frame of the open story
// once everything is drawn (what any frame there costs).
// Both report the machine's one-minute load average: other builds may share the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/host/FrameLoop.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "game/GameTypes.h"
#include "game/core/MyUtil.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupMatchStory.h"
#include "game/setup/ManagerScene.h"
#include "game/story/MatchStory.h"

using game::MatchStory;
using game::StoryMovement;
using Kind = StoryMovement::Kind;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;
constexpr int MOVEMENTS = 2000;

void SetLoadAverage(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

std::vector<game::StoryPlayer> Players() {
    const char* names[] = {"Ana Lúcia", "Bruno", "Carla", "Davi", "Érica", "Fernanda"};
    std::vector<game::StoryPlayer> players;
    for (int i = 0; i < 6; ++i) players.push_back({i + 1, names[i], static_cast<game::MyUtil::ColorPinType>(i), 0});
    return players;
}

// Six players, 2 000 movements of every kind drawn at random; the final balances are where they end, one
// player corrected.
std::vector<StoryMovement> Movements(std::vector<game::StoryPlayer>& players) {
    std::mt19937 random(2027);
    std::vector<std::int64_t> money(7, 10000);
    std::vector<StoryMovement> movements;
    StoryMovement start;
    start.kind = Kind::Start;
    start.time = "2027-01-02T19:05:00";
    for (int id = 1; id <= 6; ++id) start.balances.push_back({id, 0, 10000});
    movements.push_back(start);
    for (int n = 1; n <= MOVEMENTS; ++n) {
        StoryMovement m;
        m.number = n;
        m.time = "2027-01-02T2" + std::to_string(n * 3 / 1000) + ":" + std::to_string(10 + n % 50) + ":00";
        const auto a = static_cast<std::int32_t>(1 + random() % 6),
                   b = static_cast<std::int32_t>(1 + (a + random() % 5) % 6);
        const std::int64_t amount = 100 * static_cast<std::int64_t>(1 + random() % 80);
        auto move = [&](std::int32_t id, std::int64_t change) {
            m.balances.push_back(
                {id, money[static_cast<std::size_t>(id)], money[static_cast<std::size_t>(id)] + change});
            money[static_cast<std::size_t>(id)] += change;
        };
        switch (random() % 5) {
            case 0:
                m.kind = Kind::PayBank;
                move(a, -amount);
                break;
            case 1:
                m.kind = Kind::Transfer;
                m.otherPlayer = b;
                move(a, -amount);
                move(b, amount);
                break;
            case 2:
                m.kind = Kind::Salary;
                move(a, 5000);
                break;
            case 3:
                m.kind = Kind::EventCard;
                m.cardTitle = "Hora extra";
                m.cardMovement = Kind::ReceiveBank;
                move(a, amount);
                break;
            default:
                m.kind = Kind::ReceiveBank;
                move(a, amount);
                break;
        }
        m.player = a;
        m.amount = amount;
        movements.push_back(std::move(m));
    }
    for (auto& player : players) player.finalBalance = money[static_cast<std::size_t>(player.id)];
    players[2].finalBalance += 15000;
    return movements;
}

MatchStory Story() {
    std::vector<game::StoryPlayer> players = Players();
    std::vector<StoryMovement> movements = Movements(players);
    return MatchStory::Build(players, movements, "2027-01-02T22:40:00");
}

// The app on the main menu: managers, a silent sound device, a data folder of its own.
struct Menu {
    engine::audio::recording::RecordingAudioDevice device;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    std::unique_ptr<engine::render::sdl::SdlRenderer> renderer;
    std::string folder;
    Menu() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-bench-story-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        game::RegisterGameTypes();
        engine::platform::FileSystem::SetDataFolder(folder);
        bench_support::PrepareStage(tree, device, WIDTH, HEIGHT);
        tree.LoadSceneNow("Empty");
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        tree.LoadSceneNow("MainMenu");
        renderer = engine::render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
        loop.SetRenderer(renderer.get());
        for (int i = 0; i < 3; ++i) loop.Frame(1.0 / 60.0);
    }
    ~Menu() {
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.LoadSceneNow("Empty");
        engine::anim::TweenService::Main().Clear();
        engine::audio::AudioDevice::SetMain(nullptr);
        game::MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void StoryFirstFrame(benchmark::State& state) {
    Menu menu;
    const MatchStory story = Story();
    // The veil, panel and button art of a popup once drawn, as the game over has them.
    game::PopupMatchStory* warm = game::PopupMatchStory::Open(story);
    if (!warm) throw std::runtime_error("no story popup");
    menu.loop.Frame(1.0 / 60.0);
    warm->GetNode().Destroy();
    menu.loop.Frame(1.0 / 60.0);
    for (auto _ : state) {
        state.PauseTiming();
        menu.renderer->Texts().Clear();
        state.ResumeTiming();
        game::PopupMatchStory* popup = game::PopupMatchStory::Open(story);
        menu.loop.Frame(1.0 / 60.0);
        state.PauseTiming();
        if (!popup) throw std::runtime_error("no story popup");
        popup->GetNode().Destroy();
        menu.loop.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(story.Steps());
    SetLoadAverage(state);
}
BENCHMARK(StoryFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3)->ReportAggregatesOnly(true);

// For comparison: a frame of the main menu alone, and a later frame of the open story (nothing new to draw).
void MenuFrame(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) menu.loop.Frame(1.0 / 60.0);
    SetLoadAverage(state);
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3)->ReportAggregatesOnly(true);

void StoryLaterFrame(benchmark::State& state) {
    Menu menu;
    game::PopupMatchStory::Open(Story());
    menu.loop.Frame(1.0 / 60.0);
    for (auto _ : state) menu.loop.Frame(1.0 / 60.0);
    SetLoadAverage(state);
}
BENCHMARK(StoryLaterFrame)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3)->ReportAggregatesOnly(true);

void StoryBuild(benchmark::State& state) {
    std::vector<game::StoryPlayer> players = Players();
    const std::vector<StoryMovement> movements = Movements(players);
    for (auto _ : state) benchmark::DoNotOptimize(MatchStory::Build(players, movements, "2027-01-02T22:40:00"));
    SetLoadAverage(state);
}
BENCHMARK(StoryBuild)->Unit(benchmark::kMillisecond);

}  // namespace
