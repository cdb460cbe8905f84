#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/core/CardUnexpected.h"

namespace game {

// The dealer of unexpected-event cards in the Game scene. It counts game time towards a random wait
// (minTimeMinutes × 10 to 20 seconds) while none of its cards is open; once the wait is over and the table
// is idle on its menu with no popup open (ManagerGame::CanUnexpected), a check draws a card with `probability` percent and
// opens it. A draw never repeats the last card, and the first card of a scene is never card 0. With the
// setting "UnexpectedGame" 0 or missing the dealer removes its own node on its first frame.
class ManagerUnexpected : public engine::scene::Component {
    MAQ_COMPONENT(ManagerUnexpected)
public:
    using Node = engine::scene::Node;

    static constexpr float MAX_WAIT_SECONDS = 20.0f;

    // Layout fields
    float probability = 80.0f;
    float minTimeMinutes = 1.0f;

    // State
    float time = 0.0f;
    float counter = 0.0f;
    std::int32_t lastCardIndex = 0;
    engine::scene::Handle<Node> popupCard;

    static void Describe(engine::scene::ComponentType<ManagerUnexpected>& type);

    // The first wait; the dealer leaves the scene when event cards are switched off.
    void Start() override;
    // Counts while no card is open and runs a due check on an idle table.
    void Update() override;

    // Draws a card of the deck (never the last one again) and opens its popup.
    void RadomCard();
    // A due check: a card with `probability` percent, then a new wait from zero.
    void CounterFinish();
    // True while the card this dealer opened last is on screen.
    bool IsCardOpen() const;

    // The cards dealt: the real deck, unless a test deck was chosen.
    static const std::vector<CardUnexpected>& Deck();
    // Deals from `deck` instead of the real one (the command line's --card, tests); an empty list goes back
    // to the real deck. A deck of one card deals that card every time.
    static void UseDeck(std::vector<CardUnexpected> deck);
    // The deck a --card option names: cards separated by commas, each a deck index ("0" to "19") or
    // "payValue" / "reciveAll" for the cards kept for trying those effects (the real deck has none).
    // Nothing for any other text. With two cards the draws alternate, the second card first.
    static std::optional<std::vector<CardUnexpected>> DeckForOption(const std::string& option);
    // Cards of the two effects the real deck never uses.
    static CardUnexpected TestCardPayValue();
    static CardUnexpected TestCardReciveAll();

private:
    float NewWait() const;
    int DrawIndex() const;

    static std::vector<CardUnexpected> testDeck;
};

}  // namespace game
