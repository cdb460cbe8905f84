#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
#include "engine/platform/Random.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "game/table/ManagerGame.h"

namespace monkey_test {

using Colour = game::MyUtil::ColorPinType;

struct Seat {
    const char* name;
    Colour colour;
};

// The real Game scene on a live tree driven by the app's frame loop (no renderer): the managers of the
// app, a silent sound device, a fresh data folder, the bonus game on or off, and a registered roster whose
// ledger was opened with `initialMoney` each and saved, as the registration leaves a match. With
// `eventCards` the setting "UnexpectedGame" is on, so the table's dealer deals its cards while the match is
// played.
class PlayRig {
public:
    static constexpr const char* EMPTY_SCENE = "Empty";
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    PlayRig(bool withCards, const std::vector<Seat>& seats, std::int64_t initialMoney, int pixelWidth, int pixelHeight,
            std::uint64_t seed, bool bonusGame = false, bool eventCards = false) {
        game::RegisterGameTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-monkey-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        engine::platform::FileSystem::SetDataFolder(folder);
        engine::platform::Random::Main().Seed(seed);

        game::MyUtil::Reset();
        game::MyUtil::playWithCards = withCards;
        for (const Seat& seat : seats) {
            game::MyUtil::players.push_back(
                std::make_shared<game::Player>(static_cast<std::int32_t>(game::MyUtil::players.size() + 1), seat.name,
                                               initialMoney, game::MyUtil::GetColorByEnum(seat.colour),
                                               game::MyUtil::GetDisabledColorByEnum(seat.colour), seat.colour));
        }

        auto& input = engine::input::Input::Main();
        input.Reset();
        input.SetScreenPixels(pixelWidth, pixelHeight);
        engine::input::PointerDispatch::Main().Reset();
        auto& metrics = engine::platform::ScreenMetrics::Main();
        metrics.Reset();
        metrics.SetPixelSize(pixelWidth, pixelHeight);
        metrics.SetDpi(320.0f);
        engine::time::Clock::Main().Reset();
        engine::audio::AudioDevice::SetMain(&device);

        engine::scene::SceneTree::SetCurrent(&tree);
        tree.SetScreenSize({720.0f, 720.0f * static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth)});
        tree.SetSceneLoader([](engine::scene::SceneTree& t, const std::string& name) {
            game::ManagerTime::ResetForNewScene();
            if (name == EMPTY_SCENE) return;
            engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
        });
        engine::anim::TweenService::Install(tree);
        tree.LoadSceneNow(EMPTY_SCENE);
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        if (!game::ManagerStorage::Instance) throw std::runtime_error("no storage manager");
        game::ManagerStorage::Instance->SetInitialMoney(initialMoney);
        engine::platform::Settings::Default().SetInt(game::ManagerStorage::KEY_BONUS_GAME, bonusGame ? 1 : 0);
        engine::platform::Settings::Default().SetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, eventCards ? 1 : 0);
        this->initialMoney = initialMoney;
        NewMatch();
    }

    // A new match of the same roster on the table: every balance the initial money, a fresh ledger, a
    // save, and the Game scene from its start (as after the registration).
    void NewMatch() {
        for (const auto& player : game::MyUtil::players) player->money = initialMoney;
        game::Ledger::Open(initialMoney);
        if (auto saved = game::ManagerStorage::Instance->SaveGame(); !saved) throw std::runtime_error(saved.Error());
        tree.LoadSceneNow("Game");
        if (game::ManagerScene::Instance)
            game::ManagerScene::Instance->actualScene = game::ManagerScene::SceneType::Game;
        Frame();
    }

    ~PlayRig() {
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.LoadSceneNow(EMPTY_SCENE);
        engine::anim::TweenService::Main().Clear();
        engine::audio::AudioDevice::SetMain(nullptr);
        engine::input::Input::Main().Reset();
        engine::input::PointerDispatch::Main().Reset();
        engine::platform::Settings::Default().SetInt(game::ManagerStorage::KEY_BONUS_GAME, 0);
        engine::platform::Settings::Default().SetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, 0);
        game::MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    PlayRig(const PlayRig&) = delete;
    PlayRig& operator=(const PlayRig&) = delete;

    // One frame of the app: clock, input, pointer dispatch, scene step. The sound calls are dropped so
    // that a long run does not keep them all.
    void Frame() {
        loop.Frame(FRAME_SECONDS);
        device.ClearCalls();
    }

    void Push(engine::input::InputEvent event) { engine::input::Input::Main().Push(std::move(event)); }

    engine::scene::SceneTree& Tree() { return tree; }
    engine::scene::Vector2 ScreenPixels() const {
        const auto& input = engine::input::Input::Main();
        return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
    }

private:
    engine::audio::recording::RecordingAudioDevice device;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    std::string folder;
    std::int64_t initialMoney = 0;
};

}  // namespace monkey_test
