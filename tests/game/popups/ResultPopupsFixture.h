/*
 * Builds what the result and settings popups need to run for real: the managers from their
 * template, a temporary data folder and a scene loader that creates just the popup layer and notes
 * the name asked for. Tests set the current scene and a roster, open a popup with Open, press its
 * buttons by handler name and look for follow-up popups with Shown. Players, ledger and managers
 * are global state, so SetUp and TearDown both reset the match data.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "tests/support/AppTestFrame.h"

// The managers of the app on a live app frame (sound on its silent recording device), a fresh data
// folder, and scenes that hold only the popup layer; each scene switch is recorded by name.
class ResultPopupsFixture : public ::testing::Test {
protected:
    using Node = engine::scene::Node;
    using Color = game::MyUtil::ColorPinType;

    void SetUp() override {
        game::RegisterGameTypes();
        game::MyUtil::Reset();
        engine::platform::Log::Clear();
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-popups-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, which is why the pattern has
        // to be a writable string.
        folder = mkdtemp(pattern.data());
        engine::platform::FileSystem::SetDataFolder(folder);
        // Has to be in place before the first load below, which would otherwise not create the
        // popup layer.
        tree->SetSceneLoader([this](engine::scene::SceneTree& t, const std::string& name) {
            scenes.push_back(name);
            Node& canvas = t.SceneRoot().CreateChild("CanvasPopup");
            canvas.fillParent = true;
            canvas.size = t.ScreenSize();
        });
        tree->LoadSceneNow("Start");
        // Forgets the load of Start, so the list holds only the switches a test causes.
        scenes.clear();
        auto& library = engine::layout::TemplateLibrary::Main();
        Node& managers = tree->AddToScene(library.Instantiate("Managers"));
        // Added only if the Managers template has not brought a sound service already.
        if (!game::ManagerAudio::Instance) managers.AddComponent<game::ManagerAudio>();
        auto* popups = game::ManagerPopup::Instance;
        ASSERT_NE(popups, nullptr);
        popups->templatePopupSettings = library.Ref("PopupSettings");
        popups->TemplatePopupGameOver = library.Ref("PopupGameOver");
        popups->TemplatePopupPlayerBalances = library.Ref("PopupPlayerBalances");
        popups->TemplateSavedGame = library.Ref("PopupSavedGameFound");
        popups->templateChangeInitialValue = library.Ref("PopupChangeInitialValue");
        popups->templatePopupMessageTitle = library.Ref("PopupMessageTitle");
        popups->TemplatePopupMessageOk = library.Ref("PopupMessageTitleOk");
        // These two popups use bare nodes instead of templates from the library; tests recognise
        // them by node name alone.
        popups->templatePopupHelpBiggerFixed = {"Help", &help};
        popups->templatePopupCredits = {"Credits", &credits};
        Frame();
        // Start-up sounds are dropped, so Effects begins empty in each test.
        device.ClearCalls();
    }
    void TearDown() override {
        game::MyUtil::Reset();
        std::error_code ec;
        // The overload with an error code does not throw, so a removal that fails cannot break the
        // teardown.
        std::filesystem::remove_all(folder, ec);
    }

    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }

    // The scene the managers believe is current (as after a switch to it).
    void InScene(game::ManagerScene::SceneType scene) { game::ManagerScene::Instance->actualScene = scene; }

    // Opens a popup through the popup manager and runs its first frame.
    template <class T>
    T& Open(const engine::scene::TemplateRef& popupTemplate) {
        Node* node = game::ManagerPopup::InstantiatePopupCanvas(popupTemplate);
        EXPECT_NE(node, nullptr);
        T* popup = node->GetComponent<T>();
        EXPECT_NE(popup, nullptr);
        // A popup sets up its buttons and texts in its first frame, so it is ready to be checked
        // when this returns. The reference is good until the popup is destroyed.
        Frame();
        return *popup;
    }

    // The button bound to `handler` ("Type.Method") under `root`, pressed as a tap would.
    static bool Press(Node& root, const std::string& handler) {
        // Stays false if no active button has the handler, and also if the button refuses the
        // press, as a disabled one does. A test that expects false cannot tell these cases apart.
        bool pressed = false;
        root.Visit([&](Node& n) {
            if (pressed) return false;
            if (auto* button = n.GetComponent<engine::ui::Button>())
                for (auto& ref : button->onClick)
                    if (ref.FullName() == handler && n.ActiveInHierarchy()) pressed = button->Press();
            return true;
        });
        return pressed;
    }
    bool Press(const std::string& handler) { return Press(tree->SceneRoot(), handler); }

    // The live popup with this component under the popup layer, or null.
    template <class T>
    T* Shown() {
        Node* layer = tree->SceneRoot().FindDeep("CanvasPopup");
        if (!layer) return nullptr;
        for (auto& child : layer->Children())
            if (!child->IsDestroying())
                if (auto* c = child->GetComponent<T>()) return c;
        return nullptr;
    }

    static std::shared_ptr<game::Player> NewPlayer(int id, const std::string& name, Color color, std::int64_t money) {
        return std::make_shared<game::Player>(id, name, money, game::MyUtil::GetColorByEnum(color),
                                              game::MyUtil::GetDisabledColorByEnum(color), color);
    }
    // A roster of the given balances (ids 1.., colours in order) with its ledger opened at 10000.
    static void Roster(const std::vector<std::int64_t>& balances) {
        // Six names, so a roster can have at most six balances.
        static const char* const NAMES[] = {"Ana", "Bruno", "Carla", "Davi", "Elisa", "Fábio"};
        game::MyUtil::players.clear();
        for (std::size_t i = 0; i < balances.size(); ++i)
            game::MyUtil::players.push_back(
                NewPlayer(static_cast<int>(i) + 1, NAMES[i], static_cast<Color>(i), balances[i]));
        // Comes after the players are in place. The opening value does not follow the balances:
        // Roster({3000}) gives a player who holds 3000 with a ledger that starts at 10000.
        game::Ledger::Open(10000);
    }

    std::vector<std::string> Effects() const { return app.Effects(); }

    static std::string TextOf(const engine::scene::Handle<engine::ui::Text>& text) {
        return text ? text->GetText() : "<none>";
    }

    game::ManagerStorage& Storage() { return *game::ManagerStorage::Instance; }

    Node help{"Help"}, credits{"Credits"};  // outlive the tree that refers to them
    test_support::AppTestFrame app;
    // Initialised from app, as is tree below, so both must stay declared after it.
    engine::audio::recording::RecordingAudioDevice& device = app.Device();
    engine::scene::SceneTree* const tree = &app.Tree();
    std::vector<std::string> scenes;
    std::string folder;
};
