/*
 * Runs the storage command line in the same process, with string streams in place of the terminal,
 * and checks its exit code, its output and the stored list. Each test first makes a TestFolder,
 * then appends finished matches through MatchHistory where it needs them, and calls Command, which
 * points the command at the current data folder. The text of show is compared whole, while clear
 * is judged by what MatchHistory::Load returns afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/FileSystem.h"
#include "game/storage/StorageCommands.h"
#include "game/story/MatchHistory.h"
#include "tests/game/storage/StorageTestFolder.h"

using game::MatchHistory;
using game::MatchStory;

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The command on the test's data folder.
Outcome Command(std::vector<std::string> args, bool terminal = false, const std::string& input = "") {
    // The data folder option goes ahead of the words, so the command and MatchHistory work on the
    // same files.
    args.insert(args.begin(), {"--data-dir", engine::platform::FileSystem::GetDataFolder()});
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = game::RunStorageCommand(args, "", in, out, err, terminal);
    return {code, out.str(), err.str()};
}

// The winner and Bia tie at 80000 so that the shared place shows; the chart has two steps while
// movements is 14, so the printed count comes from the field.
MatchStory Finished(const std::string& winner, const std::string& end) {
    MatchStory story;
    story.startTime = "2027-01-02T19:05:00";
    story.endTime = end;
    story.movements = 14;
    story.players = {{1, winner, game::MyUtil::ColorPinType::Red, 80000},
                     {2, "Bia", game::MyUtil::ColorPinType::Green, 80000},
                     {3, "Caio", game::MyUtil::ColorPinType::Blue, -2000}};
    story.balances.assign(3, {10000, 10000});
    story.summaries.assign(3, {});
    return story;
}

}  // namespace

// `matches show` lists the finished matches newest first, each with its date, times, length and ranking
// (equal balances share a place).
TEST(MatchesCommand, ShowListsNewestFirst) {
    storage_test::TestFolder folder;
    Outcome none = Command({"matches", "show"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "Nenhuma partida terminada.\n");
    // Ana's match is appended first though it ends later, at 21:40 against 20:00: the order shown
    // follows the order of appending, not the end times.
    ASSERT_TRUE(MatchHistory::Append(Finished("Ana", "2027-01-02T21:40:00")).Ok());
    ASSERT_TRUE(MatchHistory::Append(Finished("Davi", "2027-01-02T20:00:00")).Ok());
    Outcome show = Command({"matches", "show"});
    EXPECT_EQ(show.code, 0) << show.err;
    // After two first places the next is third, as a place counts the players ahead.
    EXPECT_EQ(show.out,
              "1. 02/01/2027 \u00B7 19:05 às 20:00 \u00B7 55 min \u00B7 14 movimentos\n"
              "   1\u00BA lugar \u00B7 $ 80.000 \u00B7 Davi\n"
              "   1\u00BA lugar \u00B7 $ 80.000 \u00B7 Bia\n"
              "   3\u00BA lugar \u00B7 $ -2.000 \u00B7 Caio\n"
              "2. 02/01/2027 \u00B7 19:05 às 21:40 \u00B7 2 h 35 min \u00B7 14 movimentos\n"
              "   1\u00BA lugar \u00B7 $ 80.000 \u00B7 Ana\n"
              "   1\u00BA lugar \u00B7 $ 80.000 \u00B7 Bia\n"
              "   3\u00BA lugar \u00B7 $ -2.000 \u00B7 Caio\n");
    // A damaged file is reported, not replaced, by show.
    std::ofstream(MatchHistory::Path()) << "{";
    Outcome damaged = Command({"matches", "show"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find("danificado"), std::string::npos) << damaged.err;
}

// `matches clear` empties the list only when confirmed: "sim" typed on a terminal, or --yes; off a
// terminal without --yes it refuses and changes nothing.
TEST(MatchesCommand, ClearAsksFirst) {
    // The terminal flag tells the command whether its input is a terminal: the same "sim" clears
    // with true and is refused with false.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool terminal;
        std::string typed;
        int code;
        bool cleared;
    } cases[] = {
        {"refused on a terminal", {"matches", "clear"}, true, "não\n", 1, false},
        {"nothing typed", {"matches", "clear"}, true, "", 1, false},
        {"confirmed on a terminal", {"matches", "clear"}, true, "sim\n", 0, true},
        {"off a terminal", {"matches", "clear"}, false, "sim\n", 1, false},
        {"with --yes", {"matches", "clear", "--yes"}, false, "", 0, true},
        {"an unknown word", {"matches", "clear", "--force"}, false, "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storage_test::TestFolder folder;
        ASSERT_TRUE(MatchHistory::Append(Finished("Ana", "2027-01-02T21:40:00")).Ok());
        Outcome outcome = Command(c.args, c.terminal, c.typed);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_EQ(MatchHistory::Load().Value().empty(), c.cleared);
        if (c.terminal) {
            // The question goes to the output with the number of matches at stake, here 1, even
            // when nothing is typed.
            EXPECT_NE(outcome.out.find("Apagar a lista de partidas terminadas (1)?"), std::string::npos);
        }
    }
}
