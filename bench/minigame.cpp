// The coin game. MiniGameFrame: one frame (update and render) of the game at 1080x2340 on the headless
// software renderer while its clock and time bar run, with 15 live items: one spawns every 9 frames (0.15 s)
// and each lives 2.25 s, so items keep rising into view and fading away around the ones standing. Frames are measured from
// 2.25 s of play to the end of the 15 s; a new game is started, untimed, when one ends.
// Target: median at most 4 ms. Reports the live items per frame and the machine's one-minute load
// average: other builds may share the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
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
#include "engine/platform/Random.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/minigame/ManagerMiniGame.h"
#include "game/minigame/MiniGameGallery.h"
#include "game/services/ManagerTime.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 2340;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr float SPAWN_SECONDS = 0.145f;  // due on the 9th frame at 60 a second
constexpr float LIFE_SECONDS = 2.25f;    // 15 spawns

void SetLoadAverage(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

// The coin game's gallery scene on a tall phone, drawn by the software renderer.
struct MiniGame {
    engine::audio::recording::RecordingAudioDevice device;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    std::unique_ptr<engine::render::sdl::SdlRenderer> renderer;

    MiniGame() {
        game::RegisterGameTypes();
        engine::platform::Random::Main().Seed(1);
        bench_support::PrepareStage(tree, device, WIDTH, HEIGHT);
        tree.LoadSceneNow("MiniGameGallery");
        renderer = engine::render::sdl::SdlRenderer::CreateSoftware(WIDTH, HEIGHT);
        loop.SetRenderer(renderer.get());
        Frames(3);
        Play();
    }

    ~MiniGame() {
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.LoadSceneNow("Empty");
        engine::anim::TweenService::Main().Clear();
        engine::audio::AudioDevice::SetMain(nullptr);
    }

    game::ManagerMiniGame& Game() {
        game::ManagerMiniGame* game = game::ManagerMiniGame::instance;
        if (!game) throw std::runtime_error("no coin game");
        return *game;
    }

    // Play with a spawn every 9 frames, until LIFE_SECONDS of it have filled the screen.
    void Play() {
        game::ManagerMiniGame& game = Game();
        game.minTimeSpawn = SPAWN_SECONDS;
        game.maxTimeSpawn = SPAWN_SECONDS;
        game.OnClickPlay();
        if (!game.IsPlaying()) throw std::runtime_error("the game did not start");
        Frames(static_cast<int>(LIFE_SECONDS * 60.0f) + 2);
    }

    void Restart() {
        auto* gallery = tree.SceneRoot().GetComponentInChildren<game::MiniGameGallery>();
        if (!gallery) throw std::runtime_error("no gallery");
        gallery->OnClickRestart();
        Frames(3);
        Play();
    }

    // New items get the fixed life before their first frame starts it.
    int FixLives() {
        std::vector<game::ItemMiniGame*> items;
        tree.SceneRoot().GetComponentsInChildren(items);
        int live = 0;
        for (game::ItemMiniGame* item : items) {
            if (item->GetNode().IsDestroying()) continue;
            ++live;
            if (item->HasStarted()) continue;
            item->minTimeToDestroy = LIFE_SECONDS;
            item->maxTimeToDestroy = LIFE_SECONDS;
        }
        return live;
    }

    void Frame() {
        loop.Frame(FRAME_SECONDS);
        device.ClearCalls();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            FixLives();
            Frame();
        }
    }
};

void BM_MiniGameFrame(benchmark::State& state) {
    MiniGame minigame;
    double liveItems = 0.0;
    for (auto _ : state) {
        if (minigame.Game().finish) {
            state.PauseTiming();
            minigame.Restart();
            state.ResumeTiming();
        }
        liveItems += minigame.FixLives();
        minigame.Frame();
    }
    state.counters["items"] = benchmark::Counter(liveItems, benchmark::Counter::kAvgIterations);
    SetLoadAverage(state);
}
BENCHMARK(BM_MiniGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
