#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

namespace game {

// What the small identifying machines (balance and reset of life) share: their instruction, the
// colour buttons of the roster, whether the table shows them, and their delayed calls.
class PlayerIdentification {
public:
    using NodeHandle = engine::scene::Handle<engine::scene::Node>;

    // The mode's instruction with "Jogador" for the name.
    static std::string Instruction();
    // Hides the six buttons, then shows the button of each roster player's colour with his name under
    // it. A roster colour outside the six raises "!!! ERRO !!! PopupMachine - Tipo de cor inexistente".
    static void ShowRosterColors(const NodeHandle& red, const NodeHandle& green, const NodeHandle& blue,
                                 const NodeHandle& purple, const NodeHandle& yellow, const NodeHandle& grey);
    // True without a table, or when `screen` is the table's step-2 screen and step 2 shows.
    static bool IsOnShow(const engine::scene::Node& screen);
    // Plays the popup sound and opens the card-help popup.
    static void OpenCardHelp();
};

}  // namespace game
