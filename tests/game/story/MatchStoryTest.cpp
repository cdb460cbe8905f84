/*
 * Builds stories from hand-written movements with MatchStory::Build and compares charts, rankings
 * and summaries with numbers worked out by hand. The movements of Match chain their balances: an
 * entry starts from what the earlier ones left, so an amount changed in one place must be carried
 * through the later entries and the expected values. Build takes a roster of final balances beside
 * the movements, and a final balance that differs from the last movement's becomes a correction.
 * Other tests check how StoryText writes money, times and gridlines, and how a stored player
 * becomes a roster player.
 */
#include <gtest/gtest.h>

#include "game/story/MatchStory.h"
#include "game/story/StoryText.h"

using game::MatchStory;
using game::PlayerSummary;
using game::StoryMovement;
using game::StoryPlayer;
using Kind = StoryMovement::Kind;
using Colour = game::MyUtil::ColorPinType;

namespace {

// Fills the common fields; otherPlayer, givers, card and bonus details are set by the caller
// afterwards. Each balance reads player id, before, after, and only the players the movement
// touches are listed.
StoryMovement Move(Kind kind, std::int32_t player, std::int64_t amount, std::vector<StoryMovement::Balance> balances,
                   std::string time = "") {
    StoryMovement m;
    m.kind = kind;
    m.player = player;
    m.amount = amount;
    m.balances = std::move(balances);
    m.time = std::move(time);
    return m;
}

// Ana (1), Bia (2), Caio (3), 10 000 each; every kind of movement once or more.
std::vector<StoryMovement> Match() {
    std::vector<StoryMovement> m;
    m.push_back(Move(Kind::Start, 0, 0, {{1, 0, 10000}, {2, 0, 10000}, {3, 0, 10000}}, "2027-01-02T19:05:00"));
    m.push_back(Move(Kind::PayBank, 1, 500, {{1, 10000, 9500}}, "2027-01-02T19:10:00"));
    auto transfer = Move(Kind::Transfer, 2, 700, {{2, 10000, 9300}, {3, 10000, 10700}}, "2027-01-02T19:12:00");
    transfer.otherPlayer = 3;
    m.push_back(transfer);
    m.push_back(Move(Kind::Salary, 3, 50000, {{3, 10700, 60700}}, "2027-01-02T19:20:00"));
    // The amount is the whole salary received, 1120; plainSalary is the 1000 without the bonus, so
    // the bonus itself nets 120.
    auto bonus = Move(Kind::Salary, 1, 1120, {{1, 9500, 10620}}, "2027-01-02T19:25:00");
    bonus.bonusPlayed = true;
    bonus.plainSalary = 1000;
    m.push_back(bonus);
    // Here player is the receiver and amount is what each giver pays: 2000 from Ana and 2000 from
    // Caio raise Bia by 4000, from 9300 to 13300.
    auto gifts = Move(Kind::Gifts, 2, 2000, {{1, 10620, 8620}, {2, 9300, 13300}, {3, 60700, 58700}},
                      "2027-01-02T19:30:00");
    gifts.givers = {1, 3};
    m.push_back(gifts);
    m.push_back(Move(Kind::ResetLife, 3, 0, {{3, 58700, 10000}}, "2027-01-02T19:40:00"));
    // A receive-from-everyone card: one entry per payer, one card for the receiver.
    for (std::int32_t payer : {1, 3}) {
        // The two entries chain on Bia's side: Ana's 1000 takes her from 13300 to 14300, then
        // Caio's from 14300 to 15300.
        const std::int64_t before = payer == 1 ? 8620 : 10000;
        const std::int64_t receiverBefore = payer == 1 ? 13300 : 14300;
        auto card = Move(Kind::EventCard, payer, 1000,
                         {{payer, before, before - 1000}, {2, receiverBefore, receiverBefore + 1000}},
                         "2027-01-02T19:45:00");
        card.cardTitle = "Aniversário";
        // The card keeps its underlying movement in cardMovement, so its money counts as event
        // money and not among the transfers.
        card.cardMovement = Kind::Transfer;
        card.otherPlayer = 2;
        m.push_back(card);
    }
    auto hail = Move(Kind::EventCard, 1, 300, {{1, 7620, 7320}}, "2027-01-02T19:50:00");
    hail.cardTitle = "Chuva de Granizo";
    hail.cardMovement = Kind::PayBank;
    m.push_back(hail);
    m.push_back(Move(Kind::ReceiveBank, 2, 4000, {{2, 15300, 19300}}, "2027-01-02T20:00:00"));
    return m;
}

}  // namespace

// The chart follows every movement and ends at the corrected balances (one more step); the ranking is by
// the final balances; each summary sums its own kinds and nothing twice.
TEST(MatchStoryTest, TheChartEndsAtTheCorrectedBalancesAndTheSummaryAddsUp) {
    // The movements leave Ana at 7320 and Caio at 9000, so these final balances imply corrections
    // of 5000 and -3000; Bia's 19300 needs none.
    const std::vector<StoryPlayer> roster = {{1, "Ana", Colour::Red, 7320 + 5000},
                                             {2, "Bia", Colour::Green, 19300},
                                             {3, "Caio", Colour::Blue, 9000 - 3000}};
    const MatchStory story = MatchStory::Build(roster, Match(), "2027-01-02T21:40:00");
    ASSERT_EQ(story.players.size(), 3u);
    EXPECT_EQ(story.players[0].name, "Bia");
    EXPECT_EQ(story.players[1].name, "Ana");
    EXPECT_EQ(story.players[2].name, "Caio");
    EXPECT_EQ(story.movements, 10);
    EXPECT_TRUE(story.corrected);
    ASSERT_EQ(story.Steps(), 12u);  // the start, ten movements, the corrections
    // Ana's line repeats her last balance at steps that do not touch her, such as steps 2 and 3
    // (9500), and the twelfth value adds her correction, 7320 + 5000 = 12320.
    const std::vector<std::int64_t> ana = {10000, 9500, 9500, 9500, 10620, 8620, 8620, 7620, 7620, 7320, 7320, 12320};
    EXPECT_EQ(story.balances[1], ana);
    EXPECT_EQ(story.balances[0].back(), 19300);
    EXPECT_EQ(story.balances[2][10], 9000);
    EXPECT_EQ(story.balances[2].back(), 6000);
    EXPECT_EQ(story.startTime, "2027-01-02T19:05:00");
    EXPECT_EQ(story.DurationMinutes(), 155);

    struct Case {
        std::size_t index;
        PlayerSummary expected;
    } cases[3];
    PlayerSummary& bia = cases[0].expected;
    cases[0].index = 0;
    bia.transfersPaid = 700;
    bia.giftsReceivedCount = 1;
    bia.giftsReceived = 4000;
    // Two entries of the same card count as one card for the receiver, while their money adds up:
    // 1000 + 1000 = 2000.
    bia.eventCards = 1;
    bia.eventNet = 2000;
    bia.receivedFromBank = 4000;
    bia.highest = 19300;
    bia.highestStep = 10;
    bia.highestTime = "2027-01-02T20:00:00";
    PlayerSummary& ana2 = cases[1].expected;
    cases[1].index = 1;
    ana2.paidToBank = 500;
    ana2.salaryCount = 1;
    ana2.salarySum = 1120;
    ana2.bonusCount = 1;
    ana2.bonusNet = 120;
    ana2.giftsGivenCount = 1;
    ana2.giftsGiven = 2000;
    ana2.eventCards = 2;
    // Ana's two cards: 1000 paid to Bia and 300 to the bank. The 300 stays out of paidToBank,
    // which holds only the 500 of the plain payment.
    ana2.eventNet = -1300;
    ana2.corrections = 5000;
    ana2.highest = 12320;
    // The correction step counts for the highest balance too: index 11 is the last of the twelve,
    // and its time is the match's end time.
    ana2.highestStep = 11;
    ana2.highestTime = "2027-01-02T21:40:00";
    PlayerSummary& caio = cases[2].expected;
    cases[2].index = 2;
    caio.transfersReceived = 700;
    caio.salaryCount = 1;
    caio.salarySum = 50000;
    caio.giftsGivenCount = 1;
    caio.giftsGiven = 2000;
    caio.resets = 1;
    caio.eventCards = 1;
    caio.eventNet = -1000;
    caio.corrections = -3000;
    caio.highest = 60700;
    caio.highestStep = 3;
    caio.highestTime = "2027-01-02T19:20:00";
    for (const Case& c : cases) {
        SCOPED_TRACE(story.players[c.index].name);
        EXPECT_EQ(story.summaries[c.index], c.expected);
    }
}

// Without corrections there is no extra step; a movement naming a player outside the roster changes
// nobody; a story of the start alone has one step.
TEST(MatchStoryTest, StepsOnlyForWhatHappened) {
    std::vector<StoryMovement> moves = {Move(Kind::Start, 0, 0, {{1, 0, 100}, {2, 0, 100}}),
                                        Move(Kind::PayBank, 9, 50, {{9, 100, 50}}),
                                        Move(Kind::PayBank, 2, 40, {{2, 100, 60}})};
    const MatchStory story = MatchStory::Build({{1, "Ana", Colour::Red, 100}, {2, "Bia", Colour::Green, 60}}, moves,
                                               "");
    EXPECT_FALSE(story.corrected);
    // The payment of player 9 still takes a step, with both lines carried over: the start, his
    // payment and Bia's payment make three.
    EXPECT_EQ(story.Steps(), 3u);
    EXPECT_EQ(story.balances[0], (std::vector<std::int64_t>{100, 100, 100}));
    EXPECT_EQ(story.summaries[1].paidToBank, 40);
    EXPECT_EQ(story.DurationMinutes(), -1);
    const MatchStory start = MatchStory::Build({{1, "Ana", Colour::Red, 100}}, {moves[0]}, "");
    EXPECT_EQ(start.Steps(), 1u);
    EXPECT_EQ(start.summaries[0].highestStep, 0);
}

// Movements without details count by their ledger records.
TEST(MatchStoryTest, RecordsWithoutDetailsCountByTheirType) {
    using Type = game::Transaction::TransactionType;
    StoryMovement ledger = Move(Kind::Ledger, 0, 0, {{1, 100, 1300}});
    // Six records of one player fall into six different sums; equal amounts, such as the two gifts
    // of 100, stay apart by direction.
    ledger.records = {{1, Type::ReceiveSalary, 1000}, {1, Type::ReceivePlayer, 300}, {1, Type::PayGift, 100},
                      {1, Type::ReceiveGift, 100},    {1, Type::PayBank, 5},         {1, Type::ReceiveBank, 5}};
    const MatchStory story = MatchStory::Build({{1, "Ana", Colour::Red, 1300}},
                                               {Move(Kind::Start, 0, 0, {{1, 0, 100}}), ledger}, "");
    const PlayerSummary& s = story.summaries[0];
    EXPECT_EQ(s.salaryCount, 1);
    EXPECT_EQ(s.salarySum, 1000);
    EXPECT_EQ(s.transfersReceived, 300);
    EXPECT_EQ(s.giftsGiven, 100);
    EXPECT_EQ(s.giftsReceived, 100);
    EXPECT_EQ(s.paidToBank, 5);
    EXPECT_EQ(s.receivedFromBank, 5);
}

TEST(StoryTextTest, MoneyTimesAndGridlines) {
    EXPECT_EQ(game::StoryText::Money(1500), "$ 1.500");
    EXPECT_EQ(game::StoryText::Signed(1500), "+ $ 1.500");
    // The sign is U+2212, the minus sign, and not the hyphen; zero carries no sign.
    EXPECT_EQ(game::StoryText::Signed(-15000), "\u2212 $ 15.000");
    EXPECT_EQ(game::StoryText::Signed(0), "$ 0");
    EXPECT_EQ(game::StoryText::Date("2027-01-02T19:05:09"), "02/01/2027");
    EXPECT_EQ(game::StoryText::Clock("2027-01-02T19:05:09"), "19:05");
    EXPECT_EQ(game::StoryText::Clock("19:05"), "");
    EXPECT_EQ(game::StoryText::Duration(45), "45 min");
    EXPECT_EQ(game::StoryText::Duration(155), "2 h 35 min");
    EXPECT_EQ(game::StoryText::Duration(-1), "");
    // Round values strictly inside, two or three of them.
    struct Case {
        // The ends of the range are left out: 9990..10010 in steps of 5 gives 9995, 10000 and
        // 10005.
        std::int64_t low, high;
        std::vector<std::int64_t> lines;
    } cases[] = {
        {0, 100, {20, 60}},  // 20 gives four lines and 50 one: every other line of 20
        {9000, 61000, {20000, 40000, 60000}},
        {-2500, 12000, {0, 5000, 10000}},
        {9990, 10010, {9995, 10000, 10005}},
        {-7000, -1000, {-6000, -4000, -2000}},
        {0, 1'000'000'000'000'000, {200'000'000'000'000, 600'000'000'000'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        EXPECT_EQ(game::StoryText::Gridlines(c.low, c.high), c.lines);
    }
    // A range of no width has nothing strictly inside, so it has no lines.
    EXPECT_TRUE(game::StoryText::Gridlines(5, 5).empty());
}

// A story's player shown as a roster player (the chips, the line ends, the past matches' dots): his id, name,
// final balance and both colours of his colour.
TEST(MatchStoryTest, AStoryPlayerIsShownWithHisColours) {
    const game::StoryPlayer stored{3, "Caio", game::MyUtil::ColorPinType::Blue, 4200};
    const game::Player shown = stored.AsPlayer();
    EXPECT_EQ(shown.id, 3);
    EXPECT_EQ(shown.name, "Caio");
    EXPECT_EQ(shown.money, 4200);
    EXPECT_EQ(shown.pinColorEnum, game::MyUtil::ColorPinType::Blue);
    EXPECT_EQ(shown.pinColor, game::MyUtil::GetColorByEnum(game::MyUtil::ColorPinType::Blue));
    EXPECT_EQ(shown.pinColorDisable, game::MyUtil::GetDisabledColorByEnum(game::MyUtil::ColorPinType::Blue));
}
