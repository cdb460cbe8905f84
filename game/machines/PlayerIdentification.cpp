/*
 * Gives a screen what it needs to ask which player is in front of it: the instruction text, the
 * colour buttons of the roster, whether the screen is still the one on show, and the way into the
 * card help. The functions keep no state and read MyUtil, the table and the popup manager on each
 * call, so a screen calls them again when the roster changes.
 */
#include "game/machines/PlayerIdentification.h"

#include <stdexcept>
#include <utility>

#include "game/core/MyUtil.h"
#include "game/core/NodeHandles.h"
#include "game/core/Player.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ColorButtonName.h"
#include "game/services/ManagerAudio.h"
#include "game/table/ManagerGame.h"

namespace game {

namespace {

const char* const ERROR_COLOR = "!!! ERRO !!! PopupMachine - Tipo de cor inexistente";
const std::string NAME_PLACEHOLDER = "###############";
const std::string NO_NAME = "Jogador";

}  // namespace

std::string PlayerIdentification::Instruction() {
    std::string text = MyUtil::playWithCards ? MyUtil::TEXT_MACHINE_HELP_MESSAGE : MyUtil::TEXT_MACHINE_HELP_MESSAGE_2;
    // The search resumes where the name was put in; the name holds no placeholder characters, so
    // each pass uses up one placeholder and the loop ends.
    for (auto at = text.find(NAME_PLACEHOLDER); at != std::string::npos; at = text.find(NAME_PLACEHOLDER, at))
        text.replace(at, NAME_PLACEHOLDER.size(), NO_NAME);
    return text;
}

void PlayerIdentification::ShowRosterColors(const NodeHandle& red, const NodeHandle& green, const NodeHandle& blue,
                                            const NodeHandle& purple, const NodeHandle& yellow,
                                            const NodeHandle& grey) {
    // All six are hidden first because the loop below turns buttons on and none off.
    for (const NodeHandle* button : {&red, &green, &blue, &purple, &yellow, &grey}) Show(*button, false);
    for (const auto& p : MyUtil::players) {
        if (!p) continue;
        const NodeHandle* button = nullptr;
        switch (p->pinColorEnum) {
            case MyUtil::ColorPinType::Red: button = &red; break;
            case MyUtil::ColorPinType::Green: button = &green; break;
            case MyUtil::ColorPinType::Blue: button = &blue; break;
            case MyUtil::ColorPinType::Purple: button = &purple; break;
            case MyUtil::ColorPinType::Yellow: button = &yellow; break;
            case MyUtil::ColorPinType::Grey: button = &grey; break;
            default: throw std::runtime_error(ERROR_COLOR);
        }
        Show(*button, true);
        if (engine::scene::Node* node = button->Get()) ColorButtonName::Show(*node, p->name);
    }
}

bool PlayerIdentification::IsOnShow(const engine::scene::Node& screen) {
    ManagerGame* table = ManagerGame::Instance;
    if (!table) return true;
    // Both tests count: the step alone would accept another screen held there, the popup alone
    // would accept this screen after the table moved on.
    return table->step == 2 && table->popupStep2.Get() == &screen;
}

void PlayerIdentification::OpenCardHelp() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupHelpCard);
}

}  // namespace game
