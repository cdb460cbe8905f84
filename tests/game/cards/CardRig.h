#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "game/core/CardUnexpected.h"
#include "game/popups/ManagerUnexpected.h"
#include "game/popups/PopupCard.h"
#include "game/storage/SaveDataModel.h"
#include "tests/game/table/TableRig.h"

namespace cards_test {

using game::CardUnexpected;
using game::ManagerUnexpected;
using game::PopupCard;
using PayType = CardUnexpected::PayType;
using table_test::Colour;
using table_test::Handle;
using table_test::Node;
using table_test::PlayerRef;

// The real Game scene (TableRig: Ana red 1000, Beto blue 5000, Caio yellow 300, on the screen given) opened again with the
// setting "UnexpectedGame" as given (nothing = the key missing), the start popup closed (unless asked to
// stay), and the random numbers seeded. Dealt cards come from a test deck when one is given.
class CardRig {
public:
    explicit CardRig(bool withCards, std::optional<int> unexpected = 1, std::uint64_t seed = 1, bool closeStart = true,
                     table_test::Screen screen = {})
        : rig(withCards, screen) {
        auto& settings = engine::platform::Settings::Default();
        if (unexpected)
            settings.SetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, *unexpected);
        else
            settings.DeleteKey(game::ManagerStorage::KEY_UNEXPECTED_GAME);
        engine::platform::Random::Main().Seed(seed);
        engine::platform::Device::Main().Reset();
        rig.tree.LoadSceneNow("Game");
        rig.Frame();
        if (Node* start = rig.Find("CanvasPopup/PopupStart/Panel/ButtonStart"); start && closeStart)
            table_test::TableRig::Press(*start);
        rig.Frame();
    }
    ~CardRig() { ManagerUnexpected::UseDeck({}); }

    CardRig(const CardRig&) = delete;
    CardRig& operator=(const CardRig&) = delete;

    ManagerUnexpected* Dealer() {
        Node* node = rig.Find("Unexpected");
        return node && !node->IsDestroying() ? node->GetComponent<ManagerUnexpected>() : nullptr;
    }
    // The card popup on screen, if any.
    PopupCard* Card() {
        Node* layer = rig.Find("CanvasPopup");
        if (!layer) return nullptr;
        for (auto& child : layer->Children())
            if (!child->IsDestroying())
                if (auto* card = child->GetComponent<PopupCard>()) return card;
        return nullptr;
    }
    int OpenCards() {
        int count = 0;
        if (Node* layer = rig.Find("CanvasPopup"))
            for (auto& child : layer->Children())
                if (!child->IsDestroying() && child->GetComponent<PopupCard>()) ++count;
        return count;
    }

    // The dealer deals `card` now.
    PopupCard& Deal(const CardUnexpected& card) {
        ManagerUnexpected::UseDeck({card});
        ManagerUnexpected* dealer = Dealer();
        EXPECT_NE(dealer, nullptr);
        if (dealer) dealer->RadomCard();
        rig.Frame();
        PopupCard* shown = Card();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // Taps the face-down card and waits for the face and the grown action button.
    void Turn(PopupCard& card) {
        table_test::TableRig::Press(*card.cardBack.Get());
        rig.app.Seconds(1.6);
    }
    // Deals, turns and presses the action button; then waits for a machine to rise.
    PopupCard& Act(const CardUnexpected& card) {
        PopupCard& shown = Deal(card);
        Turn(shown);
        table_test::TableRig::Press(shown.imagemButton->GetNode());
        rig.app.Seconds(1.2);
        return shown;
    }

    void BackKey() {
        PushKey(engine::input::InputEvent::Type::KeyDown, engine::input::Key::Escape);
        rig.Frame();
        PushKey(engine::input::InputEvent::Type::KeyUp, engine::input::Key::Escape);
        rig.Frame();
    }

    std::size_t Records(const PlayerRef& player) const { return game::MyUtil::transactions.at(player->id).size(); }
    const game::Transaction& Last(const PlayerRef& player) const {
        return game::MyUtil::transactions.at(player->id).back();
    }
    // The saved file's balance and number of records of a player, or nothing when there is no file.
    std::optional<std::pair<std::int64_t, std::size_t>> Saved(const PlayerRef& player) {
        auto saved = game::ManagerStorage::ReadSaveFile(rig.SavePath());
        if (!saved) return std::nullopt;
        for (const auto& p : saved.Value().players)
            if (p.id == player->id)
                return std::make_pair(p.money, saved.Value().transactions.at(static_cast<std::size_t>(p.id)).size());
        return std::nullopt;
    }

    table_test::TableRig rig;

private:
    static void PushKey(engine::input::InputEvent::Type type, engine::input::Key key) {
        engine::input::InputEvent event;
        event.type = type;
        event.key = key;
        engine::input::Input::Main().Push(event);
    }
};

inline CardUnexpected TestCard(PayType type, std::int32_t value, bool good = true) {
    return {"Carta de teste", "OK", "Uma história.", "Faça algo", value, type, good};
}

}  // namespace cards_test
