#pragma once

namespace game {

// Registers the coin game's components: ManagerMiniGame, ItemMiniGame and MiniGameGallery.
void RegisterMiniGameTypes();

}  // namespace game
