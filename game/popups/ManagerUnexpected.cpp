/*
 * Opens a random event card now and then during a match. Update counts game time up to a random
 * wait, then CounterFinish rolls against `probability`; a successful roll makes RadomCard draw a
 * card and open its popup. The popup's handle feeds back into Update, which stops counting while
 * the card is open. Cards come from the game's own deck unless UseDeck has set another, which
 * DeckForOption can build from text.
 */
#include "game/popups/ManagerUnexpected.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/time/Clock.h"
#include "game/core/MyUtil.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupCard.h"
#include "game/storage/ManagerStorage.h"
#include "game/table/ManagerGame.h"

namespace game {

using PayType = CardUnexpected::PayType;

std::vector<CardUnexpected> ManagerUnexpected::testDeck;

void ManagerUnexpected::Describe(engine::scene::ComponentType<ManagerUnexpected>& t) {
    t.Field("probability", &ManagerUnexpected::probability).Field("minTimeMinutes", &ManagerUnexpected::minTimeMinutes);
}

void ManagerUnexpected::Start() {
    time = NewWait();
    // A setting that is missing or 0 turns the cards off by removing this node. Destruction may
    // still be pending when Update runs, hence the check there.
    if (engine::platform::Settings::Default().GetInt(ManagerStorage::KEY_UNEXPECTED_GAME, 0) == 0) GetNode().Destroy();
}

void ManagerUnexpected::Update() {
    if (GetNode().IsDestroying()) return;
    if (IsCardOpen()) return;
    counter += engine::time::Clock::Main().DeltaTime();
    // The counter is not reset when the table refuses, so a due card is tried again on each update
    // until CanUnexpected agrees.
    if (counter < time) return;
    const ManagerGame* table = ManagerGame::Instance;
    if (table && table->CanUnexpected()) CounterFinish();
}

bool ManagerUnexpected::IsCardOpen() const {
    const Node* card = popupCard.Get();
    return card && !card->IsDestroying();
}

float ManagerUnexpected::NewWait() const {
    return engine::platform::Random::Main().Range(minTimeMinutes * 10.0f, MAX_WAIT_SECONDS);
}

void ManagerUnexpected::CounterFinish() {
    const int r = engine::platform::Random::Main().Below(100);
    // The roll is 0 to 99, so a probability of 30 passes for 0 to 29, 0 never passes and 100
    // always does. A failed roll also starts a new wait.
    if (probability > static_cast<float>(r)) RadomCard();
    time = NewWait();
    counter = 0.0f;
}

int ManagerUnexpected::DrawIndex() const {
    const auto& deck = Deck();
    const int count = static_cast<int>(deck.size());
    // A single card could never differ from itself, so the redraw loop below would not end.
    if (count < 2) return 0;
    int index = lastCardIndex;
    while (index == lastCardIndex) index = engine::platform::Random::Main().Below(count);
    return index;
}

void ManagerUnexpected::RadomCard() {
    const auto& deck = Deck();
    ManagerPopup* popups = ManagerPopup::Instance;
    if (deck.empty() || !popups) return;
    const int index = DrawIndex();
    lastCardIndex = index;
    Node* popup = ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupCard);
    // A null popup counts as no open card, so the counting simply goes on.
    popupCard = popup;
    if (PopupCard* card = popup ? popup->GetComponentInChildren<PopupCard>() : nullptr)
        card->Config(deck[static_cast<std::size_t>(index)]);
}

// An empty test deck means the normal cards, so UseDeck with an empty list brings them back.
const std::vector<CardUnexpected>& ManagerUnexpected::Deck() { return testDeck.empty() ? MyUtil::CARDS : testDeck; }

void ManagerUnexpected::UseDeck(std::vector<CardUnexpected> deck) { testDeck = std::move(deck); }

CardUnexpected ManagerUnexpected::TestCardPayValue() {
    return {"Reforma da Casa",
            "PAGUE AO BANCO",
            "Uma tempestade destelhou a sua casa e o conserto ficou por sua conta.",
            "Pague ao banco o valor do orçamento.",
            0,
            PayType::payValue,
            false};
}

CardUnexpected ManagerUnexpected::TestCardReciveAll() {
    return {"Festa de Aniversário",
            "RECEBER DOS JOGADORES",
            "Hoje é o seu aniversário e todos os jogadores trouxeram um presente!",
            "Receba $ 500 de cada jogador",
            500,
            PayType::reciveAll,
            true};
}

// Reads a comma-separated list: "payValue,3" gives the test card and then the card at index 3. One
// bad entry rejects the whole list.
std::optional<std::vector<CardUnexpected>> ManagerUnexpected::DeckForOption(const std::string& option) {
    std::vector<CardUnexpected> deck;
    std::size_t from = 0;
    // The equal case lets an empty last entry through to be rejected, so both "" and "3," give
    // nullopt.
    while (from <= option.size()) {
        // With no comma left, the piece runs to the end, and `from` then passes the size and ends
        // the loop.
        const std::size_t comma = std::min(option.find(',', from), option.size());
        const std::string name = option.substr(from, comma - from);
        from = comma + 1;
        if (name == "payValue") {
            deck.push_back(TestCardPayValue());
            continue;
        }
        if (name == "reciveAll") {
            deck.push_back(TestCardReciveAll());
            continue;
        }
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The end check refuses trailing characters such as "3x"; a minus sign fails because the
        // index is unsigned.
        if (name.empty() || ec != std::errc() || end != name.data() + name.size() || index >= MyUtil::CARDS.size())
            return std::nullopt;
        deck.push_back(MyUtil::CARDS[index]);
    }
    return deck;
}

}  // namespace game
