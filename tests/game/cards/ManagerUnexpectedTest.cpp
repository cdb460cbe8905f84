#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "game/services/ManagerTime.h"
#include "tests/game/cards/CardRig.h"

using namespace cards_test;

namespace {

class DealerSetting : public ::testing::TestWithParam<std::optional<int>> {};

// Cards switched off (0) or never chosen (the key missing): the dealer leaves with its first frame and
// nothing comes up in minutes of play on an idle table.
TEST_P(DealerSetting, NoCardWhenSwitchedOffOrMissing) {
    CardRig cards(false, GetParam());
    EXPECT_EQ(cards.Dealer(), nullptr);
    cards.rig.app.Seconds(120.0);
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_TRUE(cards.rig.Table().CanUnexpected());
}

INSTANTIATE_TEST_SUITE_P(OffOrMissing, DealerSetting, ::testing::Values(std::optional<int>(0), std::nullopt));

TEST(ManagerUnexpectedTest, EveryWaitLiesBetweenTenAndTwentySeconds) {
    CardRig cards(false);
    ManagerUnexpected* dealer = cards.Dealer();
    ASSERT_NE(dealer, nullptr);
    dealer->probability = 0.0f;  // checks that never draw: only the waits
    float shortest = 100.0f, longest = 0.0f;
    for (int check = 0; check < 300; ++check) {
        EXPECT_GE(dealer->time, 10.0f);
        EXPECT_LE(dealer->time, 20.0f);
        shortest = std::min(shortest, dealer->time);
        longest = std::max(longest, dealer->time);
        dealer->counter = 3.0f;
        dealer->CounterFinish();
        EXPECT_EQ(dealer->counter, 0.0f);
    }
    // The waits are spread over the range, not one fixed value.
    EXPECT_LT(shortest, 11.0f);
    EXPECT_GT(longest, 19.0f);
    EXPECT_EQ(cards.OpenCards(), 0);
}

// On an idle table a card comes up on the first frame after the wait, not before.
TEST(ManagerUnexpectedTest, ACardComesUpWhenTheWaitEnds) {
    for (std::uint64_t seed : {3u, 8u, 21u}) {
        CardRig cards(false, 1, seed);
        ManagerUnexpected* dealer = cards.Dealer();
        ASSERT_NE(dealer, nullptr);
        dealer->probability = 100.0f;
        const float wait = dealer->time;
        const float before = wait - dealer->counter;
        cards.rig.app.Seconds(before - 0.1);
        EXPECT_EQ(cards.OpenCards(), 0) << "seed " << seed;
        cards.rig.app.Seconds(0.2);
        EXPECT_EQ(cards.OpenCards(), 1) << "seed " << seed;
    }
}

// The count stands still while a card is open and while the game is paused.
TEST(ManagerUnexpectedTest, NoCountingWhileACardIsOpenOrTimeIsPaused) {
    CardRig cards(false);
    ManagerUnexpected* dealer = cards.Dealer();
    ASSERT_NE(dealer, nullptr);
    dealer->probability = 100.0f;
    cards.Deal(TestCard(PayType::none, 0));
    const float counted = dealer->counter;
    cards.rig.app.Seconds(40.0);
    EXPECT_EQ(dealer->counter, counted);
    EXPECT_EQ(cards.OpenCards(), 1);

    // Closing the card lets the count go on.
    PopupCard* card = cards.Card();
    ASSERT_NE(card, nullptr);
    cards.Turn(*card);
    table_test::TableRig::Press(card->imagemButton->GetNode());
    cards.rig.Frames(2);
    EXPECT_EQ(cards.OpenCards(), 0);
    cards.rig.app.Seconds(1.0);
    EXPECT_GT(dealer->counter, counted + 0.9f);

    game::ManagerTime::Instance->Pause();
    const float paused = dealer->counter;
    cards.rig.app.Seconds(40.0);
    EXPECT_EQ(dealer->counter, paused);
    EXPECT_EQ(cards.OpenCards(), 0);
    game::ManagerTime::Instance->Continue();
}

// A wait that ends while an operation or the ranking is open keeps its check for the first idle frame.
TEST(ManagerUnexpectedTest, ADueCheckWaitsForTheIdleTable) {
    CardRig cards(false);
    ManagerUnexpected* dealer = cards.Dealer();
    ASSERT_NE(dealer, nullptr);
    dealer->probability = 100.0f;

    cards.rig.PressMenu("ButtonPayBank");
    cards.rig.app.Seconds(25.0);
    EXPECT_GE(dealer->counter, dealer->time);  // counted while busy
    EXPECT_EQ(cards.OpenCards(), 0);
    cards.rig.Table().OnClickBack();
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 1);
    EXPECT_EQ(dealer->counter, 0.0f);

    // Again with the ranking popup open.
    cards.BackKey();
    cards.rig.Frame();
    ASSERT_EQ(cards.OpenCards(), 0);
    cards.rig.Table().OnClickRanking();
    cards.rig.app.Seconds(25.0);
    EXPECT_EQ(cards.OpenCards(), 0);
    cards.rig.Table().popupInstantiate->Destroy();
    cards.rig.Frames(2);
    EXPECT_EQ(cards.OpenCards(), 1);
}

// A wait that ends while a popup of the table is open (the start popup, the settings, the large help) keeps
// its check until that popup is closed (here by the back key, which then closes that popup and not a card).
TEST(ManagerUnexpectedTest, ADueCheckWaitsWhileAPopupIsOpen) {
    struct Case {
        const char* name;
        bool startOpen;
        void (*open)(game::ManagerGame&);
    } cases[] = {
        {"start", true, nullptr},
        {"settings", false, [](game::ManagerGame& table) { table.OnClickSettings(); }},
        {"help", false, [](game::ManagerGame& table) { table.OnClickHelp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardRig cards(false, 1, 1, !c.startOpen);
        ManagerUnexpected* dealer = cards.Dealer();
        ASSERT_NE(dealer, nullptr);
        dealer->probability = 100.0f;
        if (c.open) c.open(cards.rig.Table());
        cards.rig.Frame();
        EXPECT_FALSE(cards.rig.Table().CanUnexpected());
        cards.rig.app.Seconds(25.0);
        EXPECT_GE(dealer->counter, dealer->time);
        EXPECT_EQ(cards.OpenCards(), 0);
        cards.BackKey();
        cards.rig.Frame();
        EXPECT_EQ(cards.OpenCards(), 1);
    }
}

// About 80 checks in 100 draw a card, over many seeds.
TEST(ManagerUnexpectedTest, EightyInAHundredChecksDrawACard) {
    CardRig cards(false);
    ManagerUnexpected* dealer = cards.Dealer();
    ASSERT_NE(dealer, nullptr);
    int drawn = 0;
    const int seeds = 6;
    for (int seed = 1; seed <= seeds; ++seed) {
        engine::platform::Random::Main().Seed(static_cast<std::uint64_t>(seed) * 7919u);
        for (int check = 0; check < 100; ++check) {
            dealer->CounterFinish();
            if (Node* card = dealer->popupCard.Get(); card && !card->IsDestroying()) {
                ++drawn;
                card->Destroy();
            }
        }
        cards.rig.Frame();
    }
    // Binomial(600, 0.8): mean 480, standard deviation about 10.
    EXPECT_GT(drawn, 440);
    EXPECT_LT(drawn, 520);
}

// The first card of a scene is never card 0 and no card comes twice in a row; every card can come.
TEST(ManagerUnexpectedTest, DrawsNeverRepeatAndNeverStartWithCardZero) {
    CardRig cards(false);
    ManagerUnexpected* dealer = cards.Dealer();
    ASSERT_NE(dealer, nullptr);
    std::set<int> seen;
    for (int seed = 1; seed <= 40; ++seed) {
        engine::platform::Random::Main().Seed(static_cast<std::uint64_t>(seed));
        dealer->lastCardIndex = 0;  // as a new Game scene starts
        int previous = 0;
        for (int draw = 0; draw < 25; ++draw) {
            dealer->RadomCard();
            const int index = dealer->lastCardIndex;
            EXPECT_NE(index, previous) << "seed " << seed << " draw " << draw;
            seen.insert(index);
            previous = index;
            // The popup shows the card drawn.
            PopupCard* card = dealer->popupCard->GetComponent<PopupCard>();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->textTitle->GetText(), game::MyUtil::CARDS[static_cast<std::size_t>(index)].title);
            dealer->popupCard->Destroy();
        }
        cards.rig.Frame();
    }
    EXPECT_EQ(seen.size(), game::MyUtil::CARDS.size());
}

// A fresh Game scene has a new dealer: count from zero, last card 0.
TEST(ManagerUnexpectedTest, ANewGameSceneStartsANewDealer) {
    CardRig cards(false);
    ManagerUnexpected* dealer = cards.Dealer();
    ASSERT_NE(dealer, nullptr);
    dealer->RadomCard();
    cards.rig.app.Seconds(5.0);
    cards.rig.tree.LoadSceneNow("Game");
    cards.rig.Frame();
    ManagerUnexpected* fresh = cards.Dealer();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->lastCardIndex, 0);
    EXPECT_LT(fresh->counter, 0.1f);
    EXPECT_EQ(cards.OpenCards(), 0);
}

TEST(ManagerUnexpectedTest, TheCommandLineDeckNamesOneCard) {
    auto second = ManagerUnexpected::DeckForOption("1");
    ASSERT_TRUE(second);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0].title, "Hora extra");
    EXPECT_EQ((*ManagerUnexpected::DeckForOption("payValue"))[0].payType, PayType::payValue);
    EXPECT_EQ((*ManagerUnexpected::DeckForOption("reciveAll"))[0].payType, PayType::reciveAll);
    auto two = ManagerUnexpected::DeckForOption("12,reciveAll");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].title, "Chuva de Granizo");
    EXPECT_EQ((*two)[1].payType, PayType::reciveAll);
    for (const char* bad : {"", "20", "-1", "1x", "pay", "1,", ",1", "1,,2"})
        EXPECT_FALSE(ManagerUnexpected::DeckForOption(bad)) << bad;
    // The real deck is untouched by a test deck.
    ManagerUnexpected::UseDeck({TestCard(PayType::none, 0)});
    EXPECT_EQ(ManagerUnexpected::Deck().size(), 1u);
    ManagerUnexpected::UseDeck({});
    EXPECT_EQ(&ManagerUnexpected::Deck(), &game::MyUtil::CARDS);
}

}  // namespace
