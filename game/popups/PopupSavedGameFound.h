#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupPlayerBalances.h"
#include "game/storage/ManagerStorage.h"

namespace game {

// The offer to resume the unfinished match that the main menu's Play found: the date of its last
// save and its players with their balances. Yes resumes it on the game table; no moves it aside (see
// ManagerStorage::SetAsideSavedGame) and starts a new match. A file that cannot be read is moved aside (never deleted) and the popup says so and
// offers a new match instead.
class PopupSavedGameFound : public engine::scene::Component {
    MAQ_COMPONENT(PopupSavedGameFound)
public:
    static inline const std::string TEXT_EMPTY_ROW = "- - - - - ";
    static inline const std::string TEXT_DAMAGED_KEPT =
        " O arquivo foi guardado à parte, sem ser apagado, com o nome \"###############\". Comece uma nova partida.";
    static inline const std::string TEXT_DAMAGED_NOT_KEPT =
        " Também não foi possível guardar o arquivo à parte; ele será substituído quando uma nova partida for salva.";
    static inline const std::string TEXT_MISSING = "A partida salva não foi encontrada. Comece uma nova partida.";

    PopupPlayerBalances::ImageList playerColors;
    PopupPlayerBalances::TextList names;
    PopupPlayerBalances::TextList balances;
    engine::scene::Handle<engine::ui::Text> textDate;
    // The offer itself, and the panel shown instead of it when the file cannot be read.
    engine::scene::Handle<engine::scene::Node> panelOffer;
    engine::scene::Handle<engine::scene::Node> panelDamaged;
    engine::scene::Handle<engine::ui::Text> textDamaged;

    static void Describe(engine::scene::ComponentType<PopupSavedGameFound>& type);

    // Reads the saved match and fills the date and the rows.
    void Start() override;

    // Resumes the saved match on the game table.
    void OnClickYes();
    // Moves the saved match aside and goes on to a new one.
    void OnClickNo();
    // From the damaged-file panel: a new match (the damaged file is already aside).
    void OnClickNewMatch();
    // Closes the popup (the damaged-file panel's back button).
    void OnClickClose();

    bool IsShowingDamaged() const { return damaged; }

private:
    // Moves the unreadable file aside and shows why (the players' sentence; the whole reason goes to the
    // log), with the way to a new match.
    void ShowDamaged(const ManagerStorage::Status& unreadable);

    bool damaged = false;
};

}  // namespace game
