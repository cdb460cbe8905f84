#pragma once

namespace game {

// Registers the message and help popups: PopupMessageTitle, PopupMessageTitleOk, PopupHelp,
// PopupHelpPayPlayer, PopupConfirmBonus, PopupCardWarning, PopupCredits and PopupNewMod.
void RegisterPopupTypes();

}  // namespace game
