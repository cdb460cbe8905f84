#include <gtest/gtest.h>

#include "game/core/MatchJournal.h"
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
                                                entry(3, J::EventCard, {{1, 50, 40}, {2, 220, 230}})};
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
    const game::MatchStory story = game::MatchStory::Build({{1, "Ana", game::MyUtil::ColorPinType::Red, 40},
                                                            {2, "Bia", game::MyUtil::ColorPinType::Green, 230}},
                                                           movements, "2027-01-02T19:10:00");
    EXPECT_EQ(story.balances[1], (std::vector<std::int64_t>{100, 100, 40}));  // Ana, second: the payment undone
    EXPECT_EQ(story.summaries[0].bonusNet, 20);                               // Bia, first
    EXPECT_EQ(story.summaries[1].paidToBank, 0);
}
