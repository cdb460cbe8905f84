#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/table/PlayerFinalBalance.h"

namespace game {

// The final-balance screen: one row per player of the roster (in its current order) where the players
// correct their balances for what they own on the board, and the finish button that erases the saved
// match and ranks them in the game-over popup.
class ScreenGameOver : public engine::scene::Component {
    MAQ_COMPONENT(ScreenGameOver)
public:
    template <class T>
    using Handle = engine::scene::Handle<T>;

    static inline const std::string TEXT_ERASE_FAILED_TITLE = "NÃO FOI POSSÍVEL APAGAR";
    static inline const std::string TEXT_ERASE_FAILED_NEXT =
        " O resultado vale; ao tocar em JOGAR, escolha NOVA PARTIDA para descartá-la.";
    static inline const std::string TEXT_HISTORY_FAILED_TITLE = "PARTIDA NÃO GUARDADA";
    static inline const std::string TEXT_HISTORY_FAILED_NEXT =
        " O resultado vale e VER A PARTIDA a mostra agora, mas ela não aparecerá em PARTIDAS.";

    // The rows in screen order; a full roster needs six.
    std::vector<Handle<PlayerFinalBalance>> playerFinalBalance;

    static void Describe(engine::scene::ComponentType<ScreenGameOver>& type);

    // Binds row i to the roster's player i and removes the rows nobody uses.
    void Start() override;

    // The live row at `indice`, or null (outside the rows, or removed with no player).
    PlayerFinalBalance* Row(std::int32_t indice) const;

    void OnClickFinishGame();

private:
    // Opens the message popup above the ranking telling why the saved match is still there.
    static void TellEraseFailure(const engine::platform::Status& erased);
    // The same for a finished match that could not be added to the past matches.
    static void TellHistoryFailure(const engine::platform::Status& stored);
    // A message popup with OK that closes itself.
    static void TellFailure(const std::string& title, const std::string& message);

    // The game-over popup this screen opened; a second tap while it is up opens no other.
    Handle<engine::scene::Node> popupGameOver;
};

}  // namespace game
