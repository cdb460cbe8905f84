#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"

// The managers of the app made from their template on a live tree of 720 x 1280 pixels (sound on a
// silent recording device, a fresh data folder), and the setup scenes loaded from their layouts. Every
// scene the tree is asked for is recorded; the Game scene is only recorded.
class SetupScenesFixture : public ::testing::Test {
protected:
    using Node = engine::scene::Node;
    using SceneType = game::ManagerScene::SceneType;
    using Colour = game::MyUtil::ColorPinType;

    void SetUp() override {
        game::RegisterGameTypes();
        game::MyUtil::Reset();
        engine::platform::Log::Clear();
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-setup-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::platform::FileSystem::SetDataFolder(folder);
        auto& input = engine::input::Input::Main();
        input.Reset();
        input.SetScreenPixels(720, 1280);
        engine::input::PointerDispatch::Main().Reset();
        auto& metrics = engine::platform::ScreenMetrics::Main();
        metrics.Reset();
        metrics.SetPixelSize(720, 1280);
        metrics.SetDpi(320.0f);
        engine::time::Clock::Main().Reset();
        engine::audio::AudioDevice::SetMain(&device);

        tree = std::make_unique<engine::scene::SceneTree>();
        tree->SetScreenSize({720.0f, 1280.0f});
        engine::scene::SceneTree::SetCurrent(tree.get());
        tree->SetSceneLoader([this](engine::scene::SceneTree& t, const std::string& name) {
            scenes.push_back(name);
            game::ManagerTime::ResetForNewScene();
            static const std::set<std::string> LOADED = {"Intro",          "MainMenu",        "ChooseGameMode",
                                                         "ChooseCardMode", "RegisterPlayers", "ChangeValue"};
            if (LOADED.count(name)) engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
        });
        engine::anim::TweenService::Install(*tree);
        tree->LoadSceneNow(EMPTY_SCENE);
        tree->AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        Frame();
    }
    void TearDown() override {
        engine::anim::TweenService::Main().Clear();
        tree->LoadSceneNow(EMPTY_SCENE);
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.reset();
        engine::input::PointerDispatch::Main().Reset();
        engine::input::Input::Main().Reset();
        engine::audio::AudioDevice::SetMain(nullptr);
        game::MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Frame() {
        auto& input = engine::input::Input::Main();
        input.BeginFrame();
        engine::input::PointerDispatch::Main().Process(*tree, input);
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree->Step();
        input.EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Loads a scene as a switch to it would, runs its first frame, and forgets what was recorded so far.
    void Enter(SceneType scene) {
        game::ManagerScene::Instance->actualScene = scene;
        tree->LoadSceneNow(game::ManagerScene::SceneName(scene));
        Frame();
        scenes.clear();
        device.ClearCalls();
    }

    // The live button bound to `handler` ("Type.Method"), pressed as a tap would; false when none is.
    bool Press(const std::string& handler) {
        bool pressed = false;
        tree->SceneRoot().Visit([&](Node& n) {
            if (pressed) return false;
            if (auto* button = n.GetComponent<engine::ui::Button>())
                for (auto& ref : button->onClick)
                    if (ref.FullName() == handler && n.ActiveInHierarchy() && !n.IsDestroying())
                        pressed = button->Press();
            return true;
        });
        return pressed;
    }

    // The phone's back key, as it goes down and up.
    void BackKey() {
        engine::input::InputEvent event;
        event.type = engine::input::InputEvent::Type::KeyDown;
        event.key = engine::input::Key::Escape;
        engine::input::Input::Main().Push(event);
        Frame();
        event.type = engine::input::InputEvent::Type::KeyUp;
        engine::input::Input::Main().Push(event);
        Frame();
    }

    // The live popups under the scene's popup layer, by node name, in drawing order.
    std::vector<std::string> Popups() {
        std::vector<std::string> names;
        if (Node* layer = tree->SceneRoot().FindDeep("CanvasPopup"))
            for (auto& child : layer->Children())
                if (!child->IsDestroying()) names.push_back(child->name);
        return names;
    }
    template <class T>
    T* Shown() {
        if (Node* layer = tree->SceneRoot().FindDeep("CanvasPopup"))
            for (auto& child : layer->Children())
                if (!child->IsDestroying())
                    if (auto* c = child->GetComponentInChildren<T>()) return c;
        return nullptr;
    }

    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (auto& call : device.PlaysOn(game::ManagerAudio::SOUND_EFFECTS_CHANNEL))
            names.push_back(device.ClipName(call.clip));
        return names;
    }

    // A roster as registration leaves it (ids 1.., colours in order, the given money) with its ledger opened.
    static void Roster(int count, std::int64_t money) {
        static const char* const NAMES[] = {"Ana", "Bruno", "Carla", "Davi", "Elisa", "Fábio"};
        game::MyUtil::players.clear();
        for (int i = 0; i < count; ++i) {
            auto colour = static_cast<Colour>(i);
            game::MyUtil::players.push_back(std::make_shared<game::Player>(
                i + 1, NAMES[i], money, game::MyUtil::GetColorByEnum(colour),
                game::MyUtil::GetDisabledColorByEnum(colour), colour));
        }
        game::Ledger::Open(money);
    }

    static engine::platform::Settings& Settings() { return engine::platform::Settings::Default(); }
    static game::ManagerStorage& Storage() { return *game::ManagerStorage::Instance; }

    static constexpr const char* EMPTY_SCENE = "Empty";

    engine::audio::RecordingAudioDevice device;
    std::unique_ptr<engine::scene::SceneTree> tree;
    std::vector<std::string> scenes;
    std::string folder;
};
