#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/platform/FileSystem.h"
#include "game/story/MatchHistory.h"
#include "tests/game/storage/StorageTestFolder.h"

using engine::platform::FileSystem;
using game::MatchHistory;
using game::MatchStory;
using Colour = game::MyUtil::ColorPinType;

namespace {

// A finished match numbered n: its players, a chart of `steps` steps and a summary.
MatchStory Story(int n, std::size_t steps = 4) {
    MatchStory story;
    story.startTime = "2027-01-02T19:05:00";
    story.endTime = "2027-01-02T21:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60) + ":00";
    story.movements = static_cast<std::int64_t>(steps) - 1;
    story.players = {{2, "Bia " + std::to_string(n), Colour::Green, 20000 + n}, {1, "Zé 😀", Colour::Grey, -250}};
    for (std::size_t p = 0; p < 2; ++p) {
        std::vector<std::int64_t> line;
        for (std::size_t k = 0; k < steps; ++k) line.push_back(static_cast<std::int64_t>(k * 100 + p));
        story.balances.push_back(line);
        game::PlayerSummary summary;
        summary.salaryCount = n;
        summary.bonusNet = -120;
        summary.highest = 99;
        summary.highestStep = 2;
        summary.highestTime = "2027-01-02T20:00:00";
        story.summaries.push_back(summary);
    }
    return story;
}

void ExpectSame(const MatchStory& a, const MatchStory& b) {
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.endTime, b.endTime);
    EXPECT_EQ(a.movements, b.movements);
    ASSERT_EQ(a.players.size(), b.players.size());
    for (std::size_t i = 0; i < a.players.size(); ++i) {
        EXPECT_EQ(a.players[i].name, b.players[i].name);
        EXPECT_EQ(a.players[i].color, b.players[i].color);
        EXPECT_EQ(a.players[i].finalBalance, b.players[i].finalBalance);
    }
    EXPECT_EQ(a.balances, b.balances);
    EXPECT_EQ(a.summaries, b.summaries);
}

}  // namespace

// What is stored reads back the same; the newest 50 of 60 finished matches are kept, oldest first.
TEST(MatchHistoryTest, KeepsTheLastFiftyMatches) {
    storage_test::TestFolder folder;
    auto empty = MatchHistory::Load();
    ASSERT_TRUE(empty.Ok()) << empty.Error();
    EXPECT_TRUE(empty.Value().empty());
    for (int n = 1; n <= 60; ++n) ASSERT_TRUE(MatchHistory::Append(Story(n)).Ok());
    auto stories = MatchHistory::Load();
    ASSERT_TRUE(stories.Ok()) << stories.Error();
    ASSERT_EQ(stories.Value().size(), MatchHistory::KEPT_MATCHES);
    EXPECT_EQ(stories.Value().front().players[0].name, "Bia 11");
    EXPECT_EQ(stories.Value().back().players[0].name, "Bia 60");
    ExpectSame(stories.Value().back(), Story(60));
    ASSERT_TRUE(MatchHistory::Clear().Ok());
    EXPECT_TRUE(MatchHistory::Load().Value().empty());
    EXPECT_TRUE(FileSystem::Exists(MatchHistory::Path()));
}

// A long chart is stored thinned: the first and last steps kept, evenly spaced ones between.
TEST(MatchHistoryTest, ThinsLongCharts) {
    storage_test::TestFolder folder;
    const MatchStory story = Story(1, 2001);
    const MatchStory thin = MatchHistory::Thinned(story);
    ASSERT_EQ(thin.Steps(), MatchHistory::MAX_STEPS);
    EXPECT_EQ(thin.balances[0].front(), story.balances[0].front());
    EXPECT_EQ(thin.balances[1].back(), story.balances[1].back());
    EXPECT_EQ(thin.movements, 2000);
    ASSERT_TRUE(MatchHistory::Append(story).Ok());
    EXPECT_EQ(MatchHistory::Load().Value().front().Steps(), MatchHistory::MAX_STEPS);
}

// A file that does not read as the list, or breaks its bounds, is kept aside and a new list begins; the
// move is told, never silent.
TEST(MatchHistoryTest, ADamagedFileIsKeptAside) {
    const nlohmann::json good = MatchHistory::ToJson({Story(1)});
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"matches\": ["},
        {"a truncated write", good.dump().substr(0, good.dump().size() / 2)},
        {"another version",
         [&] {
             auto j = good;
             j["version"] = 7;
             return j.dump();
         }()},
        {"a colour outside the six",
         [&] {
             auto j = good;
             j["matches"][0]["players"][0]["color"] = 6;
             return j.dump();
         }()},
        {"money beyond 10^15",
         [&] {
             auto j = good;
             j["matches"][0]["players"][0]["finalBalance"] = 2e15;
             return j.dump();
         }()},
        {"a fractional balance",
         [&] {
             auto j = good;
             j["matches"][0]["players"][1]["balances"][0] = 1.5;
             return j.dump();
         }()},
        {"charts of two lengths",
         [&] {
             auto j = good;
             j["matches"][0]["players"][1]["balances"].push_back(1);
             return j.dump();
         }()},
        {"too long a chart",
         [&] {
             auto j = good;
             j["matches"][0]["players"][0]["balances"] = std::vector<int>(MatchHistory::MAX_STEPS + 1, 0);
             return j.dump();
         }()},
        {"seven players",
         [&] {
             auto j = good;
             for (int i = 0; i < 5; ++i) j["matches"][0]["players"].push_back(j["matches"][0]["players"][0]);
             return j.dump();
         }()},
        {"a missing summary field",
         [&] {
             auto j = good;
             j["matches"][0]["players"][0]["summary"].erase("eventNet");
             return j.dump();
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storage_test::TestFolder folder;
        std::ofstream(MatchHistory::Path()) << c.text;
        EXPECT_FALSE(MatchHistory::Read(MatchHistory::Path()).Ok());
        std::string note;
        auto loaded = MatchHistory::Load(&note);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        EXPECT_TRUE(loaded.Value().empty());
        EXPECT_NE(note.find("matchHistory.json.damaged-"), std::string::npos) << note;
        int aside = 0;
        for (const std::string& name : FileSystem::ListFolder(folder.path))
            if (name.rfind("matchHistory.json.damaged-", 0) == 0) {
                ++aside;
                std::ifstream kept(folder.File(name));
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);
            }
        EXPECT_EQ(aside, 1);
        // The next finish starts the new list.
        ASSERT_TRUE(MatchHistory::Append(Story(2)).Ok());
        EXPECT_EQ(MatchHistory::Load().Value().size(), 1u);
    }
    // The good one reads.
    storage_test::TestFolder folder;
    std::ofstream(MatchHistory::Path()) << good.dump();
    auto read = MatchHistory::Read(MatchHistory::Path());
    ASSERT_TRUE(read.Ok()) << read.Error();
    ExpectSame(read.Value().front(), Story(1));
}

// Killed at any moment of its writes, the file holds the list before the write or after it, never a
// part: a child process appends again and again and is killed with SIGKILL at random moments and while a
// write is under way.
TEST(MatchHistoryTest, SurvivesAKillDuringItsWrite) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "processes cannot be forked under node";
#endif
    storage_test::TestFolder folder;
    // A long list makes each write take a while, so that kills land inside writes.
    std::vector<MatchStory> list;
    for (int n = 1; n <= 20; ++n) list.push_back(Story(n, 300));
    std::ofstream(MatchHistory::Path()) << MatchHistory::ToJson(list).dump();
    std::mt19937 random(20270102);
    // Kills spread over about three appends, timed here.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(MatchHistory::Append(Story(99, 300)).Ok());
    const auto append = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                              started);
    std::size_t before = MatchHistory::Load().Value().size();
    int interrupted = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) MatchHistory::Append(Story(100 + n, 300));
        }
        if (round % 2 == 0) {
            // Half the kills at a random moment, half the moment its temporary file is seen (inside a write).
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (3 * append.count() + 1)));
        } else {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            bool seen = false;
            while (!seen && std::chrono::steady_clock::now() < giveUp)
                for (const std::string& name : FileSystem::ListFolder(folder.path))
                    seen = seen || FileSystem::IsTemporaryName(name);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto read = MatchHistory::Read(MatchHistory::Path());
        ASSERT_TRUE(read.Ok()) << read.Error();
        EXPECT_GE(read.Value().size(), before);
        EXPECT_LE(read.Value().size(), MatchHistory::KEPT_MATCHES);
        before = read.Value().size();
        // What an interrupted write leaves behind goes when the app starts again.
        interrupted += FileSystem::RemoveInterruptedWrites(folder.path).empty() ? 0 : 1;
        for (const std::string& name : FileSystem::ListFolder(folder.path))
            EXPECT_FALSE(FileSystem::IsTemporaryName(name)) << name;
    }
    RecordProperty("killsInsideAWrite", interrupted);
    EXPECT_GT(interrupted, 0);
}
