#include <gtest/gtest.h>

#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"
#include "game/story/StoryRecorder.h"

using game::MatchJournal;
using game::StoryMovement;
using game::StoryRecorder;

// Journal entries become the story's movements in their order with their kinds and details; an undone
// entry changed nothing and is left out.
TEST(StoryRecorderTest, ReadsTheJournalLeavingOutUndoneEntries) {
    using J = MatchJournal::Kind;
    auto entry = [](std::int64_t number, J kind, std::vector<MatchJournal::Balance> balances) {
        MatchJournal::Entry e;
        e.number = number;
        e.kind = kind;
        e.time = "2027-01-02T19:0" + std::to_string(number) + ":00";
        e.balances = std::move(balances);
        return e;
    };
    std::vector<MatchJournal::Entry> entries = {entry(0, J::InitialMoney, {{1, 0, 100}, {2, 0, 100}}),
                                                entry(1, J::PayBank, {{1, 100, 50}}),
                                                entry(2, J::Salary, {{2, 100, 220}}),
                                                entry(3, J::EventCard, {{1, 100, 90}, {2, 220, 230}})};
    entries[1].undone = true;
    entries[2].player = 2;
    entries[2].bonusPlayed = true;
    entries[2].bonusSalary = 100;
    entries[2].amount = 120;
    entries[3].cardTitle = "Aniversário";
    entries[3].cardMovement = J::Transfer;
    entries[3].player = 1;
    entries[3].otherPlayer = 2;
    const std::vector<StoryMovement> movements = StoryRecorder::FromJournal(entries);
    ASSERT_EQ(movements.size(), 3u);
    EXPECT_EQ(movements[0].kind, StoryMovement::Kind::Start);
    EXPECT_EQ(movements[1].kind, StoryMovement::Kind::Salary);
    EXPECT_TRUE(movements[1].bonusPlayed);
    EXPECT_EQ(movements[1].plainSalary, 100);
    EXPECT_EQ(movements[1].time, "2027-01-02T19:02:00");
    EXPECT_EQ(movements[2].kind, StoryMovement::Kind::EventCard);
    EXPECT_EQ(movements[2].cardMovement, StoryMovement::Kind::Transfer);
    EXPECT_EQ(movements[2].otherPlayer, 2);
    ASSERT_EQ(movements[2].balances.size(), 2u);
    EXPECT_EQ(movements[2].balances[1].after, 230);
    const game::MatchStory story = game::MatchStory::Build({{1, "Ana", game::MyUtil::ColorPinType::Red, 90},
                                                            {2, "Bia", game::MyUtil::ColorPinType::Green, 230}},
                                                           movements, "2027-01-02T19:10:00");
    EXPECT_EQ(story.balances[1], (std::vector<std::int64_t>{100, 100, 90}));  // Ana, second: the payment undone
    EXPECT_EQ(story.summaries[0].bonusNet, 20);                               // Bia, first
    EXPECT_EQ(story.summaries[1].paidToBank, 0);
}

// The story of a match read from the journal as the table writes it: a movement's balances are those of the
// players it touched, so the others' lines carry their balances forward; an undone movement leaves no step;
// a reset of life drops to the initial money; a correction made before a later movement of the same player
// is no part of that movement and shows, with the final ones, in the last step.
TEST(StoryRecorderTest, TheChartCarriesUntouchedBalancesAndKeepsCorrectionsForTheLastStep) {
    using game::Ledger;
    using game::MyUtil;
    using game::Player;
    using Type = game::Transaction::TransactionType;
    MyUtil::Reset();
    MatchJournal::clock = [] { return std::string("2027-01-02T20:00:00"); };
    const char* names[] = {"Ana", "Bia", "Caio", "Davi"};
    for (int i = 0; i < 4; ++i) {
        auto c = static_cast<MyUtil::ColorPinType>(i);
        MyUtil::players.push_back(std::make_shared<Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                           MyUtil::GetDisabledColorByEnum(c), c));
    }
    Ledger::Open(10000);
    MatchJournal::Begin();
    auto& p = MyUtil::players;
    auto payBank = [&](int i, std::int64_t v) {
        p[i]->money -= v;
        Ledger::Append(p[i], Type::PayBank, v);
        MatchJournal::RecordPayBank(*p[i], v);
    };
    p[0]->money -= 3000;  // Ana pays Bia: two of the four
    p[1]->money += 3000;
    Ledger::RecordTransfer(p[0], p[1], 3000);
    MatchJournal::RecordTransfer(*p[0], *p[1], 3000);
    payBank(2, 500);  // Caio pays the bank, then it is undone
    ASSERT_TRUE(MatchJournal::Undo(2));
    p[3]->money += 200;  // a correction of Davi's, then a payment of his
    payBank(3, 1000);
    const std::int64_t anaBefore = p[0]->money;
    const auto replaced = MyUtil::transactions[1];
    Ledger::ResetLife(p[0], 10000);  // Ana back to the start
    MatchJournal::RecordResetLife(*p[0], replaced, anaBefore);
    p[1]->money -= 500;  // a final correction of Bia's

    StoryRecorder::clock = [] { return std::string("2027-01-02T21:00:00"); };
    const game::MatchStory story = StoryRecorder::OfRunningMatch();
    StoryRecorder::Reset();
    ASSERT_EQ(story.players.size(), 4u);
    auto line = [&](int id) { return story.balances[static_cast<std::size_t>(story.IndexOf(id))]; };
    using Line = std::vector<std::int64_t>;
    // Steps: start, transfer, Davi's payment, reset, corrections.
    EXPECT_EQ(story.movements, 3);
    EXPECT_TRUE(story.corrected);
    EXPECT_EQ(line(1), (Line{10000, 7000, 7000, 10000, 10000}));
    EXPECT_EQ(line(2), (Line{10000, 13000, 13000, 13000, 12500}));
    EXPECT_EQ(line(3), (Line{10000, 10000, 10000, 10000, 10000}));
    EXPECT_EQ(line(4), (Line{10000, 10000, 9000, 9000, 9200}));
    auto summary = [&](int id) { return story.summaries[static_cast<std::size_t>(story.IndexOf(id))]; };
    EXPECT_EQ(summary(1).transfersPaid, 3000);
    EXPECT_EQ(summary(1).resets, 1);
    EXPECT_EQ(summary(2).transfersReceived, 3000);
    EXPECT_EQ(summary(2).corrections, -500);
    EXPECT_EQ(summary(2).highest, 13000);
    EXPECT_EQ(summary(2).highestStep, 1);
    EXPECT_EQ(summary(3).paidToBank, 0);  // undone
    EXPECT_EQ(summary(4).paidToBank, 1000);
    EXPECT_EQ(summary(4).corrections, 200);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(story.balances[i].back(), story.players[i].finalBalance);
    MyUtil::Reset();
    MatchJournal::Reset();
}
