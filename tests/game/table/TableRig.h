/*
 * Sets up a running table scene that tests can drive as players would, through buttons, the keypad
 * and the colour readers. The constructor resets the static game state, seeds the roster and
 * ledger, then loads the managers and the Game scene. From there a test presses something, runs
 * frames so the scene can react, and looks at the nodes, the players or the recorded sound
 * effects. The match lives in statics of MyUtil and Ledger, not in the rig, so two rigs must not
 * be alive at once, and the destructor clears what the constructor filled.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/ScreenBalance.h"
#include "game/machines/ScreenBalanceMachine.h"
#include "game/machines/ScreenMachine.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"
#include "game/services/ScreenInputValue.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "game/table/ManagerGame.h"
#include "tests/support/AppTestFrame.h"

namespace table_test {

using engine::scene::Handle;
using engine::scene::Node;
using game::ManagerGame;
using game::MyUtil;
using Colour = MyUtil::ColorPinType;
using PlayerRef = std::shared_ptr<game::Player>;

// A screen in pixels and its density.
struct Screen {
    // These match the defaults of AppTestFrame. Layout units stay 720 wide whatever the pixels, so
    // a 1080 x 2400 screen gives a layout of 720 x 1600.
    int width = 720;
    int height = 1280;
    float dpi = 320.0f;
};

// The real Game scene on a live app frame of 720 x 1280 pixels (or another screen), with the managers of the app (their
// popup templates filled from the layout folder where Managers does not name them yet), its silent
// sound device, a fresh data folder and a roster of Ana (red, 1000), Beto (blue, 5000) and Caio
// (yellow, 300) whose ledger was opened with 1000 each (Beto got 4000 more from the bank).
class TableRig {
public:
    // The scene loader below places nothing for this name, so loading it leaves a bare scene.
    static constexpr const char* EMPTY_SCENE = "Empty";

    // The data folder, the roster and the card mode are set before the Game scene loads, so its
    // objects find them ready. withCards also decides how PresentTo acts later on.
    explicit TableRig(bool withCards, Screen screen = {}) : app(screen.width, screen.height, screen.dpi) {
        game::RegisterGameTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-table-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::platform::FileSystem::SetDataFolder(folder);

        // Players left in the static list by an earlier test would shift the ids that AddPlayer
        // derives from its size.
        MyUtil::Reset();
        MyUtil::playWithCards = withCards;
        ana = AddPlayer("Ana", Colour::Red);
        beto = AddPlayer("Beto", Colour::Blue);
        caio = AddPlayer("Caio", Colour::Yellow);
        game::Ledger::Open(1000);
        beto->money = 5000;
        // The money was set by hand, so the ledger gets the matching entry: 1000 at the opening
        // plus 4000 from the bank makes 5000.
        game::Ledger::Append(beto, game::Transaction::TransactionType::ReceiveBank, 4000);
        caio->money = 300;

        // Runs on each scene load, the one in the destructor included. The time manager is reset
        // before the early return, so an empty scene resets it too.
        tree.SetSceneLoader([](engine::scene::SceneTree& t, const std::string& name) {
            game::ManagerTime::ResetForNewScene();
            if (name == EMPTY_SCENE) return;
            engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
        });
        tree.LoadSceneNow(EMPTY_SCENE);
        // The managers go in before the Game scene loads, so they exist when its objects are
        // placed.
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        tree.LoadSceneNow("Game");
        // The scene was loaded straight through the tree, so the scene manager, when there is one,
        // is told by hand which scene is showing.
        if (game::ManagerScene::Instance)
            game::ManagerScene::Instance->actualScene = game::ManagerScene::SceneType::Game;
        Frame();
    }

    // The body runs while app is still alive, so the scene nodes are dropped with the engine in
    // place. Only then is the static match cleared and the folder deleted.
    ~TableRig() {
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.LoadSceneNow(EMPTY_SCENE);
        MyUtil::Reset();
        std::error_code ec;
        // With the error code overload a folder that can't be deleted is ignored instead of
        // throwing out of the destructor.
        std::filesystem::remove_all(folder, ec);
    }

    // The device and tree references point into this rig's own app, and a copy would keep pointing
    // into the app of the source.
    TableRig(const TableRig&) = delete;
    TableRig& operator=(const TableRig&) = delete;

    ManagerGame& Table() { return *ManagerGame::Instance; }

    void Frame() { app.Frame(); }
    // A frame is 1/60 s, so the 160 frames of Settle give about 2.7 s.
    void Frames(int count) { app.Frames(count); }
    // Long enough for a slide (one second) and a receipt animation to end.
    void Settle() { Frames(160); }

    Node* Find(const std::string& path) { return tree.SceneRoot().Find(path); }

    // Presses the real button at a path of the scene.
    void Press(const std::string& path) {
        // A failed ASSERT returns from this helper only; the calling test runs on unless it checks
        // HasFatalFailure itself.
        Node* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        Press(*node);
    }
    static void Press(Node& node) {
        auto* button = node.GetComponent<engine::ui::Button>();
        ASSERT_NE(button, nullptr) << node.Path();
        button->Press();
    }
    void PressMenu(const std::string& button) { Press("Table/Strip/Menu/Operations/" + button); }

    // Null when step 2 shows no screen or its screen holds no keypad.
    game::ScreenInputValue* Keypad() {
        Node* screen = Table().popupStep2.Get();
        return screen ? screen->GetComponentInChildren<game::ScreenInputValue>() : nullptr;
    }
    // Types the digits on the keypad on show and presses OK.
    void TypeAmount(const std::string& digits) {
        // "250" becomes OnClick2, OnClick5, OnClick0 and then OK. An empty string presses OK
        // alone, and a character that is not a digit fails before OK is reached, leaving the
        // earlier digits typed.
        game::ScreenInputValue* keypad = Keypad();
        ASSERT_NE(keypad, nullptr);
        for (char d : digits) {
            switch (d) {
                case '0': keypad->OnClick0(); break;
                case '1': keypad->OnClick1(); break;
                case '2': keypad->OnClick2(); break;
                case '3': keypad->OnClick3(); break;
                case '4': keypad->OnClick4(); break;
                case '5': keypad->OnClick5(); break;
                case '6': keypad->OnClick6(); break;
                case '7': keypad->OnClick7(); break;
                case '8': keypad->OnClick8(); break;
                case '9': keypad->OnClick9(); break;
                default: FAIL() << "not a digit: " << d;
            }
        }
        keypad->OnClickOk();
    }

    // Step 3 gives the screen of popupStep3 and any other number that of popupStep4. The result is
    // null when that screen is not open.
    game::ScreenMachine* Machine(int step) {
        Node* screen = step == 3 ? Table().popupStep3.Get() : Table().popupStep4.Get();
        return screen ? screen->GetComponentInChildren<game::ScreenMachine>() : nullptr;
    }

    // A player presents his colour: a card on the reader (its keypad shortcut) or a tap on his button.
    void Present(game::ScreenMachine& machine, Colour colour) {
        // The list must follow the numeric order of ColorPinType, because PresentTo uses the
        // colour's value as the index.
        PresentTo({machine.playerColorRed, machine.playerColorGreen, machine.playerColorBlue, machine.playerColorPurple,
                   machine.playerColorYellow, machine.playerColorGrey},
                  colour);
    }
    void Present(game::ScreenBalanceMachine& machine, Colour colour) {
        PresentTo({machine.playerColorRed, machine.playerColorGreen, machine.playerColorBlue, machine.playerColorPurple,
                   machine.playerColorYellow, machine.playerColorGrey},
                  colour);
    }
    void PresentTo(std::vector<Handle<Node>> buttons, Colour colour) {
        // In card mode the buttons are not looked at. The colour's value picks the key, so value 0
        // sends Keypad1 and value 5 sends Keypad6.
        if (MyUtil::playWithCards) {
            static constexpr engine::input::Key KEYS[] = {engine::input::Key::Keypad1, engine::input::Key::Keypad2,
                                                          engine::input::Key::Keypad3, engine::input::Key::Keypad4,
                                                          engine::input::Key::Keypad5, engine::input::Key::Keypad6};
            PushKey(engine::input::InputEvent::Type::KeyDown, KEYS[static_cast<int>(colour)]);
            // Down and up fall in separate frames, so the key is held for one whole frame and is
            // released again before the next card is presented.
            Frame();
            PushKey(engine::input::InputEvent::Type::KeyUp, KEYS[static_cast<int>(colour)]);
            Frame();
            return;
        }
        Node* button = buttons[static_cast<int>(colour)].Get();
        ASSERT_NE(button, nullptr);
        // Press calls the button directly and would not notice that a player can't see it, so
        // visibility is checked here.
        ASSERT_TRUE(button->ActiveInHierarchy());
        Press(*button);
        Frame();
    }
    static void PressDone(game::ScreenMachine& machine) { Press(*machine.buttonDone.Get()); }
    static void PressCancel(game::ScreenMachine& machine) { Press(*machine.buttonCancel.Get()); }

    // The help popup of a transfer, when one is open.
    Node* HelpPopup() {
        Node* layer = Find("CanvasPopup");
        if (!layer) return nullptr;
        // A closed popup can still be listed among the children while its destruction is pending,
        // so such a node doesn't count as open.
        for (auto& child : layer->Children())
            if (child->name == "PopupHelpPayPlayer" && !child->IsDestroying()) return child.get();
        return nullptr;
    }
    // An empty handle gives a marker text, so a comparison fails with a readable message instead
    // of dereferencing nothing.
    static std::string TextOf(const Handle<engine::ui::Text>& text) { return text ? text->GetText() : "<none>"; }

    std::string SavePath() const { return game::ManagerStorage::SavedGamePath(); }

    std::vector<std::string> Effects() const { return app.Effects(); }

    // Must stay the first member: device and tree are bound from it during construction, and it is
    // destroyed after the other members.
    test_support::AppTestFrame app;
    engine::audio::recording::RecordingAudioDevice& device = app.Device();
    engine::scene::SceneTree& tree = app.Tree();
    std::string folder;
    // These share the objects held in MyUtil::players, so a test sees balance changes through
    // them.
    PlayerRef ana, beto, caio;

private:
    // Ids count from 1 in the order of the calls, which gives 1, 2 and 3 for the roster. Each
    // player starts with 1000, the same sum the ledger is opened with.
    static PlayerRef AddPlayer(const std::string& name, Colour colour) {
        auto player = std::make_shared<game::Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name, 1000,
                                                     MyUtil::GetColorByEnum(colour),
                                                     MyUtil::GetDisabledColorByEnum(colour), colour);
        MyUtil::players.push_back(player);
        return player;
    }

    void PushKey(engine::input::InputEvent::Type type, engine::input::Key key) {
        engine::input::InputEvent event;
        event.type = type;
        event.key = key;
        engine::input::Input::Main().Push(event);
    }
};

}  // namespace table_test
