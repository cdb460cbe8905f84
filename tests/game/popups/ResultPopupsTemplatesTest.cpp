/*
 * Opens the popup templates in the states a match can bring them to, checks that the fields their
 * components use are bound, and draws them with a software renderer at two screen sizes. A table
 * pairs a name with a function that prepares the data and creates the popup; the loop then runs
 * the frames, renders, optionally saves a picture and clears up. The functions change shared state
 * such as the scene, the mute flag, the roster and the saved file, so their order and the clean-up
 * matter.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "game/popups/PopupChangeInitialValue.h"
#include "game/popups/PopupGameOver.h"
#include "game/popups/PopupPlayerBalances.h"
#include "game/popups/PopupSavedGameFound.h"
#include "game/popups/PopupSettings.h"
#include "tests/game/popups/ResultPopupsFixture.h"

using game::MyUtil;
using Scene = game::ManagerScene::SceneType;

namespace {

class ResultPopupsTemplatesTest : public ResultPopupsFixture {
protected:
    // A full roster with long names and wide balances.
    static void FullRoster() {
        // Fills all six rows with a very wide number, a negative one and zero, so that the layout
        // is drawn with its extremes.
        Roster({125000, 99999999, 3000, -2000, 0, 48750});
        MyUtil::players[1]->name = "Maria Eduarda";
        MyUtil::players[3]->name = "Wellington";
    }
    // Fits every node of the popup layer to a screen of this layout height.
    void Resize(float layoutHeight) {
        tree->SetScreenSize({720.0f, layoutHeight});
        Node* canvas = tree->SceneRoot().FindDeep("CanvasPopup");
        // The layer took its size from the screen when the scene was loaded, so it has to be set
        // again before its children are fitted to it.
        canvas->size = tree->ScreenSize();
        canvas->RefreshFill();
    }
};

// Each popup with the handles its component needs, filled as a match fills it, drawn at two phone
// sizes. With MAQ_GALLERY_DIR set the pictures are written there.
TEST_F(ResultPopupsTemplatesTest, EveryTemplateLoadsBindsItsFieldsAndDraws) {
    // The name labels failures and picture files, and the loop also compares it to find the case
    // that needs typing.
    struct Case {
        const char* name;
        std::function<Node*()> open;
    };
    auto* popups = game::ManagerPopup::Instance;
    const Case cases[] = {
        {"PopupSettings",
         [&] {
             // With Game current both restart and finish are enabled; the next case draws the same
             // template with both disabled and the sound off.
             InScene(Scene::Game);
             auto* n = game::ManagerPopup::InstantiatePopupCanvas(popups->templatePopupSettings);
             auto* p = n->GetComponent<game::PopupSettings>();
             EXPECT_TRUE(p->buttonSoundOnUp && p->buttonSoundOnDown && p->buttonSoundOffUp && p->buttonSoundOffDown);
             EXPECT_TRUE(p->buttonRestartGame && p->spriteRestartGame && p->textRestartGame);
             EXPECT_TRUE(p->buttonFinishGame && p->spriteFinishGame && p->textFinishGame);
             return n;
         }},
        {"PopupSettingsMenuMuted",
         [&] {
             InScene(Scene::MainMenu);
             // Set before the popup is created so that it comes up muted; the loop switches the
             // sound on again afterwards.
             game::ManagerAudio::Instance->SetMute(true);
             return game::ManagerPopup::InstantiatePopupCanvas(popups->templatePopupSettings);
         }},
        {"PopupPlayerBalances",
         [&] {
             FullRoster();
             auto* n = game::ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupPlayerBalances);
             auto* p = n->GetComponent<game::PopupPlayerBalances>();
             EXPECT_EQ(p->playerColors.size(), 6u);
             EXPECT_EQ(p->playerNames.size(), 6u);
             EXPECT_EQ(p->playerBalances.size(), 6u);
             return n;
         }},
        {"PopupGameOver",
         [&] {
             // Three players in six rows, so this picture shows the hidden rows, while the full
             // roster below leaves none unused.
             Roster({40000, 65000, 12000});
             auto* n = game::ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupGameOver);
             auto* p = n->GetComponent<game::PopupGameOver>();
             EXPECT_TRUE(p->textTitle && p->iconPlayerWinnerColor && p->textPlayerWinnerBalance);
             EXPECT_EQ(p->playerNames.size(), 6u);
             return n;
         }},
        {"PopupGameOverFull",
         [&] {
             FullRoster();
             return game::ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupGameOver);
         }},
        {"PopupSavedGameFound",
         [&] {
             Roster({10000, 23500, 7000, 1500});
             MyUtil::players[2]->name = "Maria Eduarda";
             // The popup reads the match from storage, so the roster has to be saved before it is
             // opened.
             EXPECT_TRUE(Storage().SaveGame());
             auto* n = game::ManagerPopup::InstantiatePopupCanvas(popups->TemplateSavedGame);
             auto* p = n->GetComponent<game::PopupSavedGameFound>();
             EXPECT_EQ(p->playerColors.size(), 6u);
             EXPECT_TRUE(p->textDate && p->panelOffer && p->panelDamaged && p->textDamaged);
             return n;
         }},
        {"PopupSavedGameFoundDamaged",
         [&] {
             // Opening the stream for writing replaces the file saved by the case before. The
             // temporary stream is closed at the end of this statement, so the text is on disk
             // when the popup reads it.
             std::ofstream(game::ManagerStorage::SavedGamePath(), std::ios::binary) << "damaged";
             return game::ManagerPopup::InstantiatePopupCanvas(popups->TemplateSavedGame);
         }},
        {"PopupChangeInitialValue",
         [&] {
             auto* n = game::ManagerPopup::InstantiatePopupCanvas(popups->templateChangeInitialValue);
             auto* p = n->GetComponent<game::PopupChangeInitialValue>();
             EXPECT_TRUE(p->inputInitialValue && p->inputInitialValue->textComponent &&
                         p->inputInitialValue->placeholder && p->textMessage);
             // Config is called before the first frame; this case and the next cover both values
             // of its flag.
             p->Config(true);
             return n;
         }},
        {"PopupChangeInitialValueTyped",
         [&] {
             auto* n = game::ManagerPopup::InstantiatePopupCanvas(popups->templateChangeInitialValue);
             n->GetComponent<game::PopupChangeInitialValue>()->Config(false);
             return n;
         }},
    };
    // Null when the variable is not set; the popups are then still drawn, but no picture is saved.
    const char* gallery = std::getenv("MAQ_GALLERY_DIR");
    const struct { int width, height; } screens[] = {{720, 1280}, {1080, 2340}};
    Node& background = tree->SceneRoot().CreateChild("Background");
    // First among its siblings, so it is drawn behind the popup layer.
    background.SetSiblingIndex(0);
    background.fillParent = true;
    background.AddComponent<engine::ui::Image>().sprite = "bg_menu";
    for (auto& screen : screens) {
        // The layout is always 720 wide and only its height follows the screen: 720x1280 gives
        // 1280, and 1080x2340 gives 720 * 2340 / 1080 = 1560.
        float layoutHeight = 720.0f * static_cast<float>(screen.height) / static_cast<float>(screen.width);
        Resize(layoutHeight);
        background.size = tree->ScreenSize();
        auto renderer = engine::render::sdl::SdlRenderer::CreateSoftware(screen.width, screen.height);
        ASSERT_NE(renderer, nullptr);
        // Hides the fixture's list of the same name within this loop.
        engine::render::SceneRenderer scenes;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Node* node = c.open();
            ASSERT_NE(node, nullptr);
            // The popup could be gone after the frames below, and the handle is then empty where
            // the plain pointer would dangle.
            engine::scene::Handle<Node> shown(node);
            if (std::string(c.name) == "PopupChangeInitialValueTyped") {
                // One frame runs before the typing, so that the input has started when it receives
                // the text.
                Frame();
                node->GetComponent<game::PopupChangeInitialValue>()->inputInitialValue->Type("25000");
            }
            Frames(2);
            EXPECT_NO_THROW(scenes.Render(*tree, *renderer));
            if (gallery) {
                // Gives names such as PopupSettings-1080x2340.png, so the two sizes do not
                // overwrite each other.
                std::string path = std::string(gallery) + "/" + c.name + "-" + std::to_string(screen.width) + "x" +
                                   std::to_string(screen.height) + ".png";
                EXPECT_TRUE(renderer->SavePng(path));
            }
            if (auto* n = shown.Get()) n->Destroy();
            // Undoes the muted case, which would otherwise carry over to the popups after it.
            game::ManagerAudio::Instance->SetMute(false);
            // Lets the destroyed popup leave the layer before the next one is created.
            Frame();
        }
    }
}

}  // namespace
