/*
 * Enters the popup components, together with ManagerPopup and ManagerUnexpected, in the engine's
 * main type registry, each under a fixed string. It keeps no state of its own and does nothing but
 * these registrations, so the names become known to the registry only once RegisterPopupTypes has
 * been called.
 */
#include "game/popups/PopupTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/ManagerUnexpected.h"
#include "game/popups/PopupCard.h"
#include "game/popups/PopupCardWarning.h"
#include "game/popups/PopupChangeInitialValue.h"
#include "game/popups/PopupConfirmBonus.h"
#include "game/popups/PopupCredits.h"
#include "game/popups/PopupGallery.h"
#include "game/popups/PopupGameOver.h"
#include "game/popups/PopupHelp.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/popups/PopupHistory.h"
#include "game/popups/PopupMatchStory.h"
#include "game/popups/PopupMessageTitle.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/popups/PopupNewMod.h"
#include "game/popups/PopupPastMatches.h"
#include "game/popups/PopupPlayerBalances.h"
#include "game/popups/PopupSavedGameFound.h"
#include "game/popups/PopupSettings.h"
#include "game/popups/PopupUndo.h"

namespace game {

void RegisterPopupTypes() {
    // The registry is held by reference, so the entries go into the shared one and not into a
    // copy.
    auto& registry = engine::scene::TypeRegistry::Main();
    // Adding a popup takes an include above and a line here. The string is separate from the
    // template argument, so the compiler does not notice when the two differ or when a line is
    // forgotten.
    registry.Register<ManagerPopup>("ManagerPopup");
    registry.Register<PopupMessageTitle>("PopupMessageTitle");
    registry.Register<PopupMessageTitleOk>("PopupMessageTitleOk");
    registry.Register<PopupHelp>("PopupHelp");
    registry.Register<PopupHelpPayPlayer>("PopupHelpPayPlayer");
    registry.Register<PopupConfirmBonus>("PopupConfirmBonus");
    registry.Register<PopupUndo>("PopupUndo");
    registry.Register<PopupHistory>("PopupHistory");
    registry.Register<PopupCardWarning>("PopupCardWarning");
    registry.Register<PopupCredits>("PopupCredits");
    registry.Register<PopupNewMod>("PopupNewMod");
    registry.Register<PopupSettings>("PopupSettings");
    registry.Register<PopupGameOver>("PopupGameOver");
    registry.Register<PopupPlayerBalances>("PopupPlayerBalances");
    registry.Register<PopupSavedGameFound>("PopupSavedGameFound");
    registry.Register<PopupChangeInitialValue>("PopupChangeInitialValue");
    registry.Register<PopupGallery>("PopupGallery");
    registry.Register<PopupCard>("PopupCard");
    registry.Register<PopupMatchStory>("PopupMatchStory");
    registry.Register<PopupPastMatches>("PopupPastMatches");
    registry.Register<ManagerUnexpected>("ManagerUnexpected");
}

}  // namespace game
