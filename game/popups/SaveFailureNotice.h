#pragma once

#include <functional>
#include <string>

#include "engine/platform/Result.h"

namespace game {

// Tells the players that the match could not be saved: the game goes on from memory and the file
// keeps its previous content. Flows that save and then move on call After with the save's result.
class SaveFailureNotice {
public:
    static inline const std::string TEXT_TITLE = "NÃO FOI POSSÍVEL SALVAR";
    static inline const std::string TEXT_KEEP_PLAYING =
        " O jogo continua normalmente, mas as últimas mudanças não ficaram gravadas.";

    // Runs `next` at once after a successful save. After a failed one it logs the whole reason, opens
    // the message popup with the players' sentence of it and runs `next` when its OK (or the back key)
    // is pressed; without a popup service it only logs and runs `next`.
    static void After(const engine::platform::Status& saved, std::function<void()> next);
};

}  // namespace game
