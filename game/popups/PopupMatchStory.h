#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineChart.h"
#include "engine/ui/Text.h"
#include "game/story/MatchStory.h"

namespace game {

// The story of a finished match: one line per player of his balance after each movement (the last step
// the final balance's corrections), the start and end times under it, round gridlines labelled in money;
// below, one chip per player (ranked) and the summary of the chosen one. Opened from the game over
// ("VER A PARTIDA") and from the past matches.
class PopupMatchStory : public engine::scene::Component {
    MAQ_COMPONENT(PopupMatchStory)
public:
    using ImageList = std::vector<engine::scene::Handle<engine::ui::Image>>;
    using TextList = std::vector<engine::scene::Handle<engine::ui::Text>>;
    using NodeList = std::vector<engine::scene::Handle<engine::scene::Node>>;

    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Text> textDate;
    engine::scene::Handle<engine::ui::LineChart> chart;
    engine::scene::Handle<engine::ui::Text> textStart;
    engine::scene::Handle<engine::ui::Text> textEnd;
    engine::scene::Handle<engine::ui::Text> textMovements;  // "15 movimentos"
    TextList gridLabels;                                    // placed beside the gridlines
    ImageList lineEnds;                                     // the colour's mark at the end of each line
    NodeList chips;                                         // one per player, tapped to show his summary
    ImageList chipColors;
    TextList chipNames;
    NodeList chipMarks;  // shown on the chosen chip
    engine::scene::Handle<engine::ui::Text> textPlayer;
    TextList textSummary;
    engine::scene::Handle<engine::scene::Node> buttonShare;  // shown only where the page can share files
    engine::scene::Handle<engine::scene::Node> buttonClose;  // centred when there is no share button

    static void Describe(engine::scene::ComponentType<PopupMatchStory>& type);
    void Awake() override;

    // Shows a story (kept by the popup); the first player's summary is chosen.
    void Show(const MatchStory& story);
    // Shows the summary of the player at that place of the ranking.
    void Choose(std::size_t index);
    const MatchStory& Story() const { return story; }
    std::size_t Chosen() const { return chosen; }

    void OnClickClose();
    // Shares a picture of the chart and the ranking through the page (the web build).
    void OnClickShare();

    // Where a story popup can be opened from: the game over's and the past matches' own.
    static PopupMatchStory* Open(const MatchStory& story);

private:
    void Layout();

    MatchStory story;
    std::size_t chosen = 0;
    bool listening = false;
};

}  // namespace game
