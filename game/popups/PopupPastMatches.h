#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/MatchStory.h"

namespace game {

// The finished matches of matchHistory.json, newest first, a page of rows at a time: date and length,
// winner, players and their colours. A row opens that match's story. The main menu's "PARTIDAS".
class PopupPastMatches : public engine::scene::Component {
    MAQ_COMPONENT(PopupPastMatches)
public:
    using ImageList = std::vector<engine::scene::Handle<engine::ui::Image>>;
    using TextList = std::vector<engine::scene::Handle<engine::ui::Text>>;
    using NodeList = std::vector<engine::scene::Handle<engine::scene::Node>>;

    NodeList rows;        // tapped to open the story
    TextList rowDates;    // "02/01/2027 · 19:05 · 2 h 35 min"
    TextList rowWinners;  // "Ana venceu com $ 80.000"
    TextList rowPlayers;  // "Ana, Bia e Caio"
    ImageList rowDots;    // row r's players' colours: dots r * DOTS_PER_ROW to r * DOTS_PER_ROW + 5
    engine::scene::Handle<engine::ui::Text> textPage;
    engine::scene::Handle<engine::ui::Text> textEmpty;
    engine::scene::Handle<engine::scene::Node> buttonPrevious;
    engine::scene::Handle<engine::scene::Node> buttonNext;

    static constexpr std::size_t DOTS_PER_ROW = 6;

    static void Describe(engine::scene::ComponentType<PopupPastMatches>& type);
    void Awake() override;

    // Reads the list again and shows its first page.
    void Reload();
    // Shows another list (newest last, as stored).
    void ShowList(std::vector<MatchStory> stories);
    std::size_t Page() const { return page; }
    std::size_t Pages() const;
    const std::vector<MatchStory>& Stories() const { return stories; }

    void OnClickClose();
    void OnClickPrevious();
    void OnClickNext();
    // Opens the story of row `row` of the page shown.
    void OpenRow(std::size_t row);

    static inline const std::string TEXT_EMPTY = "Nenhuma partida terminada ainda.";
    static inline const std::string TEXT_DAMAGED =
        "O histórico de partidas estava danificado: foi guardado à parte e uma nova lista começou.";

private:
    void ShowPage();

    std::vector<MatchStory> stories;  // oldest first
    std::size_t page = 0;
    std::string notice;  // why the list is empty, when it is not just new
    bool listening = false;
};

}  // namespace game
