#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupPlayerBalances.h"

namespace game {

// The result at the end of a match: the winner (highest final balance) on top and every player
// ranked below. Like the balances popup, it sorts the roster itself by balance.
class PopupGameOver : public engine::scene::Component {
    MAQ_COMPONENT(PopupGameOver)
public:
    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Image> iconPlayerWinnerColor;
    engine::scene::Handle<engine::ui::Text> textPlayerWinnerBalance;
    PopupPlayerBalances::ImageList playerColors;
    PopupPlayerBalances::TextList playerNames;
    PopupPlayerBalances::TextList playerBalances;
    // The background of each row, hidden with the row's contents (may be empty).
    PopupPlayerBalances::NodeList playerRows;

    static void Describe(engine::scene::ComponentType<PopupGameOver>& type);

    // Plays Click1 and ranks.
    void Start() override;

    void Configure();
    // Back to the main menu.
    void OnClickBackStart();
    // "VER A PARTIDA": the story of the match just finished.
    void OnClickStory();
};

}  // namespace game
