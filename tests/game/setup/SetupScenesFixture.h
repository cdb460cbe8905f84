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
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "tests/support/AppTestFrame.h"

// The managers of the app made from their template on a live app frame of 720 x 1280 pixels (sound
// on its silent recording device, a fresh data folder), and the setup scenes loaded from their layouts. Every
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
        tree->SetSceneLoader([this](engine::scene::SceneTree& t, const std::string& name) {
            scenes.push_back(name);
            game::ManagerTime::ResetForNewScene();
            static const std::set<std::string> LOADED = {"Intro",          "MainMenu",        "ChooseGameMode",
                                                         "ChooseCardMode", "RegisterPlayers", "ChangeValue"};
            if (LOADED.count(name)) engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
        });
        tree->LoadSceneNow(EMPTY_SCENE);
        tree->AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        Frame();
    }
    void TearDown() override {
        engine::anim::TweenService::Main().Clear();
        tree->LoadSceneNow(EMPTY_SCENE);
        game::MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }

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

    std::vector<std::string> Effects() const { return app.Effects(); }

    // A roster as registration leaves it (ids 1.., colours in order, the given money) with its ledger opened.
    static void Roster(int count, std::int64_t money) {
        static const char* const NAMES[] = {"Ana", "Bruno", "Carla", "Davi", "Elisa", "Fábio"};
        game::MyUtil::players.clear();
        for (int i = 0; i < count; ++i) {
            auto colour = static_cast<Colour>(i);
            game::MyUtil::players.push_back(
                std::make_shared<game::Player>(i + 1, NAMES[i], money, game::MyUtil::GetColorByEnum(colour),
                                               game::MyUtil::GetDisabledColorByEnum(colour), colour));
        }
        game::Ledger::Open(money);
    }

    static engine::platform::Settings& Settings() { return engine::platform::Settings::Default(); }
    static game::ManagerStorage& Storage() { return *game::ManagerStorage::Instance; }

    static constexpr const char* EMPTY_SCENE = "Empty";

    test_support::AppTestFrame app;
    engine::audio::recording::RecordingAudioDevice& device = app.Device();
    engine::scene::SceneTree* const tree = &app.Tree();
    std::vector<std::string> scenes;
    std::string folder;
};
