/*
 * Checks that a match's journal of movements is stored, restored and repaired together with its
 * saved game. The fixture builds a three-player match in global state, changes it through the
 * ledger and journal calls, saves it, and then clears memory and loads again to stand in for a new
 * process. Several tests rewrite the journal file between save and load, so that it lags behind,
 * breaks or belongs elsewhere, and look at what the load makes of it. Two tests exercise the text
 * form on its own, without a match. The last one forks children that play and save until they are
 * killed, then checks in the parent that the match and journal still agree.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "engine/platform/FileSystem.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/MatchJournalFile.h"
#include "tests/game/storage/StorageTestFolder.h"

using engine::platform::FileSystem;
using namespace engine::scene;
using game::Ledger;
using game::ManagerStorage;
using game::MatchJournal;
using game::MatchJournalFile;
using game::MyUtil;
using game::Player;
using Kind = MatchJournal::Kind;
using Type = game::Transaction::TransactionType;

namespace {

// Every test starts from the same match: players with ids 1 to 3, 10000 each, an opened ledger and
// one save already on disk. The match itself lives in static members of MyUtil and MatchJournal,
// so it has to be reset around each test.
class MatchJournalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::time::Clock::Main().Reset();
        MyUtil::Reset();
        SceneTree::SetCurrent(&tree);
        // The loader does nothing, so the scene starts empty and the storage node added below is
        // the one thing this fixture puts in it.
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("One");
        auto node = std::make_unique<Node>("ManagerStorage");
        node->AddComponent<ManagerStorage>();
        tree.AddToScene(std::move(node));
        storage = ManagerStorage::Instance;
        ASSERT_NE(storage, nullptr);
        const char* names[] = {"Ana", "Bia", "Caio"};
        for (int i = 0; i < 3; ++i) {
            auto c = static_cast<MyUtil::ColorPinType>(i);
            // Ids start at 1 while the vector starts at 0, so the player at index 0 has id 1.
            // Ledger lists are looked up by id, which is why the lists in these tests have an
            // empty one at index 0.
            MyUtil::players.push_back(std::make_shared<Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                               MyUtil::GetDisabledColorByEnum(c), c));
        }
        // Opened after the players exist, so that each gets an opening record; the damaged journal
        // test counts on those three.
        Ledger::Open(10000);
        ASSERT_TRUE(storage->SaveGame());
    }
    // The tree is a member and is destroyed only after this runs, so it is detached here first,
    // before the current-tree pointer could dangle.
    void TearDown() override {
        SceneTree::SetCurrent(nullptr);
        MyUtil::Reset();
    }

    // Takes the index, not the id: P(0) is the player with id 1. The reference points into the
    // global vector, so don't hold it across Restart, which refills that vector.
    std::shared_ptr<Player>& P(int i) { return MyUtil::players[static_cast<std::size_t>(i)]; }
    // Does the three parts of a payment: balance, ledger record, journal entry. The first two must
    // agree, since a balance has to equal the sum of its list. Leaving out the third still saves,
    // but the record then ends up in a plain Ledger entry.
    void PayBank(int i, std::int64_t v) {
        P(i)->money -= v;
        Ledger::Append(P(i), Type::PayBank, v);
        MatchJournal::RecordPayBank(*P(i), v);
    }
    // A new process: nothing in memory.
    void Restart() {
        MyUtil::Reset();
        // A failed ASSERT leaves only this helper, not the calling test, so the expectations after
        // a Restart still run on whatever was loaded.
        ASSERT_TRUE(storage->LoadGame());
    }
    // Matches by prefix because files set aside get a suffix that the tests don't predict; rfind
    // with position 0 is true only when the name begins with the prefix.
    std::vector<std::string> Names(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& name : FileSystem::ListFolder(folder.path))
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }

    // Declared before the tree, so it is destroyed after the tree and the storage component inside
    // it.
    storage_test::TestFolder folder;
    SceneTree tree;
    // Not owned: the node handed to the tree owns the component.
    ManagerStorage* storage = nullptr;
};

TEST_F(MatchJournalStorageTest, TheJournalIsSavedBesideTheMatchAndComesBackWithIt) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(FileSystem::Exists(folder.File("matchJournal.json")));
    // A copy, because Restart replaces the static journal it is compared with.
    const MatchJournal::Contents saved = MatchJournal::journal;
    Restart();
    EXPECT_EQ(MatchJournal::journal, saved);
    ASSERT_NE(MatchJournal::Undoable(), nullptr);
    EXPECT_EQ(MatchJournal::Undoable()->number, 1);
}

TEST_F(MatchJournalStorageTest, AKillBetweenTheTwoWritesNeverLosesASavedMovement) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    const std::string journalBefore = MatchJournalFile::ToText(MatchJournal::journal);
    // The stream is a temporary, closed at the end of the statement, so the text is fully on disk
    // before the next load reads it.
    auto writeOldJournal = [&] {
        std::ofstream(folder.File("matchJournal.json"), std::ios::binary | std::ios::trunc) << journalBefore;
    };

    // A movement saved, the journal still the one before it.
    PayBank(1, 700);
    // Writes both files; putting the old journal back then leaves what a kill after the save but
    // before the journal write would leave: a ledger with the 700 payment and a journal that ends
    // at the 500.
    ASSERT_TRUE(storage->SaveGame());
    writeOldJournal();
    Restart();
    const auto& last = MatchJournal::journal.entries.back();
    // The load finds one saved record the journal doesn't know and wraps just that one in an entry
    // of kind Ledger.
    EXPECT_EQ(last.kind, Kind::Ledger);
    ASSERT_EQ(last.records.size(), 1u);
    EXPECT_EQ(last.records[0].value, 700);
    // The 500 payment before it could be undone until now; with a Ledger entry as the newest,
    // nothing is offered for undo.
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    // The reconciled journal was written: the next start finds it matching.
    const MatchJournal::Contents reconciled = MatchJournal::journal;
    Restart();
    EXPECT_EQ(MatchJournal::journal, reconciled);

    // An undo saved, its journal not.
    PayBank(2, 50);
    ASSERT_TRUE(storage->SaveGame());
    // Taken while the payment of 50 still stands, so that after the undo the file can be put back
    // to say the payment was not undone.
    const std::string journalWithPayment = MatchJournalFile::ToText(MatchJournal::journal);
    ASSERT_TRUE(MatchJournal::Undo(MatchJournal::journal.entries.back().number));
    ASSERT_TRUE(storage->SaveGame());
    std::ofstream(folder.File("matchJournal.json"), std::ios::binary | std::ios::trunc) << journalWithPayment;
    Restart();
    // The save no longer holds the payment's record, so the load marks the entry as undone instead
    // of bringing the payment back: the balance stays at 10000, not 9950.
    EXPECT_TRUE(MatchJournal::journal.entries.back().undone);
    EXPECT_EQ(P(2)->money, 10000);
}

TEST_F(MatchJournalStorageTest, ADamagedJournalIsKeptAsideAndTheMatchStillResumes) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    // Cut off inside a key, so the text can't be parsed at all.
    std::ofstream(folder.File("matchJournal.json"), std::ios::binary | std::ios::trunc) << "{\"format\": 1, \"entr";
    Restart();
    // Balances come from the saved game, not from the journal: 10000 - 500 = 9500.
    EXPECT_EQ(P(0)->money, 9500);
    EXPECT_EQ(Names("matchJournal.json.damaged-").size(), 1u);
    ASSERT_EQ(MatchJournal::journal.entries.size(), 1u);
    EXPECT_EQ(MatchJournal::journal.entries[0].kind, Kind::Ledger);
    // With no usable journal, the whole ledger goes into one entry: three opening records plus the
    // payment.
    EXPECT_EQ(MatchJournal::journal.entries[0].records.size(), 4u);
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
}

TEST_F(MatchJournalStorageTest, AJournalOfAnotherMatchIsKeptAsideUnmatched) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    MatchJournal::Contents other = MatchJournal::journal;
    // The journal stays well formed but claims 7 records per player, while the save has 2, 1 and
    // 1. It therefore parses and fails only on the comparison with the match, which gives it a
    // different suffix from a damaged file.
    other.link.lengths = {0, 7, 7, 7};
    ASSERT_TRUE(MatchJournalFile::Write(folder.File("matchJournal.json"), other));
    Restart();
    EXPECT_EQ(Names("matchJournal.json.unmatched-").size(), 1u);
    EXPECT_EQ(MatchJournal::journal.entries.size(), 1u);
}

TEST_F(MatchJournalStorageTest, TheJournalIsErasedAndSetAsideWithTheMatch) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(storage->SetAsideSavedGame());
    EXPECT_FALSE(FileSystem::Exists(folder.File("matchJournal.json")));
    EXPECT_EQ(Names("matchJournal.json.previous-").size(), 1u);

    // The match is still in memory after being set aside, so saving again recreates both files for
    // the next step to move.
    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(storage->QuarantineSavedGame());
    EXPECT_EQ(Names("matchJournal.json.damaged-").size(), 1u);

    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(storage->EraseGameData());
    EXPECT_FALSE(FileSystem::Exists(folder.File("matchJournal.json")));
    EXPECT_FALSE(FileSystem::Exists(folder.File("savedGameData.bkk")));
    // Erasing also empties the journal in memory, so a later save can't bring the old movements
    // back.
    EXPECT_TRUE(MatchJournal::journal.entries.empty());
}

TEST_F(MatchJournalStorageTest, AMovementNoFlowJournaledGetsALedgerEntryWhenSaved) {
    // Changes the balance and the ledger but leaves out the journal call, as a flow that forgot it
    // would.
    P(0)->money -= 5;
    Ledger::Append(P(0), Type::PayBank, 5);
    ASSERT_TRUE(storage->SaveGame());
    EXPECT_EQ(MatchJournal::journal.entries.back().kind, Kind::Ledger);
    // The link records the ledger lengths and balances the journal stands for; being equal to the
    // current ones means that the next load will find the two matching.
    EXPECT_EQ(MatchJournal::journal.link, MatchJournal::Current());
}

// ---- The file ----

TEST(MatchJournalFileTest, EveryFieldSurvivesTheRoundTrip) {
    // The fields get distinctive values, so that one the writer or the reader drops shows up as a
    // difference. The accent and the inner quotes test encoding and escaping, and the negative
    // amount tests the sign.
    MatchJournal::Contents c;
    c.link = {{0, 2, 1}, {{1, 0, 9500}, {2, 0, -3}}};
    MatchJournal::Entry e;
    e.number = 4;
    e.time = "2027-01-02T10:05:00";
    e.kind = Kind::EventCard;
    e.player = 1;
    e.otherPlayer = 2;
    e.amount = -7;
    e.profession = "Médico";
    e.bonusPlayed = true;
    e.bonusSalary = 50000;
    e.bonusCatch = 12;
    e.givers = {2, 3};
    e.replacedList = {{1, 0, Type::InitialMoney, 10000, 1, 0}};
    e.cardTitle = "Chuva de Granizo \"forte\"";
    e.cardMovement = Kind::Transfer;
    e.records = {{1, 1, Type::PayPlayer, 700, 1, 2}, {2, 3, Type::ReceivePlayer, 700, 2, 1}};
    // Each row is a player, the balance before and the balance after: 10000 - 700 = 9300 and 0 +
    // 700 = 700, in line with the two records above.
    e.balances = {{1, 10000, 9300}, {2, 0, 700}};
    e.undone = true;
    c.entries = {e};
    auto back = MatchJournalFile::FromText(MatchJournalFile::ToText(c));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), c);
}

TEST(MatchJournalFileTest, WhatIsNotAJournalIsRefusedWithAReason) {
    const std::string good =
        R"({"format":1,"link":{"lengths":[0,1],"balances":[[1,10]]},"entries":[)"
        R"({"number":0,"time":"t","kind":"InitialMoney","records":[[1,0,0,10,1,0]],"balances":[[1,0,10]]}]})";
    // The valid text must be accepted first; otherwise the truncated cases built from it could be
    // refused for some other reason.
    ASSERT_TRUE(MatchJournalFile::FromText(good));
    // One entry of the given fields after number and time.
    auto entry = [](const std::string& fields) {
        return R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":"t",)" + fields + "}]}";
    };
    // Does the same for the helper's frame, so that a refusal below comes from the fields given to
    // it.
    ASSERT_TRUE(MatchJournalFile::FromText(entry(R"("kind":"Ledger","records":[],"balances":[])")));
    // Each text breaks one rule. Some sit right at an edge: 1000000000000001 is one above 10^15,
    // 18446744073709551616 is 2^64, and two entries both numbered 1 show that numbers must rise,
    // not just never fall. The first truncation keeps 14 characters from the word records, ending
    // inside the first record; the second drops the closing bracket and brace and adds a comma,
    // ending where another entry should begin.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"format\":1,"},
        {"another format", R"({"format":2,"link":{"lengths":[],"balances":[]},"entries":[]})"},
        {"unknown key", R"({"format":1,"extra":0,"link":{"lengths":[],"balances":[]},"entries":[]})"},
        {"unknown kind",
         R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":"t","kind":"Steal","records":[],"balances":[]}]})"},
        {"record type out of the table",
         R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":"t","kind":"Ledger","records":[[1,0,8,10,1,0]],"balances":[]}]})"},
        {"amount beyond the bound",
         R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":"t","kind":"PayBank","amount":1000000000000001,"records":[],"balances":[]}]})"},
        {"negative position",
         R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":"t","kind":"Ledger","records":[[1,-1,0,10,1,0]],"balances":[]}]})"},
        {"numbers out of order",
         R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":1,"time":"t","kind":"Ledger","records":[],"balances":[]},{"number":1,"time":"t","kind":"Ledger","records":[],"balances":[]}]})"},
        {"text too long", R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":")" +
                              std::string(300, 'x') + R"(","kind":"Ledger","records":[],"balances":[]}]})"},
        {"records missing",
         R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[{"number":0,"time":"t","kind":"Ledger","balances":[]}]})"},
        {"a fraction", R"({"format":1,"link":{"lengths":[0.5],"balances":[]},"entries":[]})"},
        // The entries are decoded as the parser reads them: every field's type and form is checked there.
        {"unknown key in an entry", entry(R"("kind":"Ledger","tip":1,"records":[],"balances":[])")},
        {"a key twice in an entry", entry(R"("kind":"Ledger","kind":"PayBank","records":[],"balances":[])")},
        {"player as a text", entry(R"("kind":"PayBank","player":"1","records":[],"balances":[])")},
        {"amount null", entry(R"("kind":"PayBank","amount":null,"records":[],"balances":[])")},
        {"amount a fraction", entry(R"("kind":"PayBank","amount":5.0,"records":[],"balances":[])")},
        {"amount beyond 64 bits",
         entry(R"("kind":"PayBank","amount":18446744073709551616,"records":[],"balances":[])")},
        {"bonusPlayed a number", entry(R"("kind":"Salary","bonusPlayed":1,"records":[],"balances":[])")},
        {"kind a list", entry(R"("kind":["Ledger"],"records":[],"balances":[])")},
        {"givers an object", entry(R"("kind":"Gifts","givers":{"a":1},"records":[],"balances":[])")},
        {"a giver a list", entry(R"("kind":"Gifts","givers":[[2]],"records":[],"balances":[])")},
        {"records an object", entry(R"("kind":"Ledger","records":{},"balances":[])")},
        {"a record of five", entry(R"("kind":"Ledger","records":[[1,0,0,10,1]],"balances":[])")},
        {"a record of seven", entry(R"("kind":"Ledger","records":[[1,0,0,10,1,0,0]],"balances":[])")},
        {"a record nested deeper", entry(R"("kind":"Ledger","records":[[[1,0,0,10,1,0]]],"balances":[])")},
        {"a record's value a text", entry(R"("kind":"Ledger","records":[[1,0,0,"10",1,0]],"balances":[])")},
        {"a balance of two", entry(R"("kind":"Ledger","records":[],"balances":[[1,10]])")},
        {"an entry that is a number", R"({"format":1,"link":{"lengths":[],"balances":[]},"entries":[7]})"},
        {"truncated in an entry", good.substr(0, good.find("records") + 14)},
        {"truncated between entries", good.substr(0, good.size() - 2) + ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = MatchJournalFile::FromText(c.text);
        ASSERT_FALSE(read);
        // The player sees the same message whatever is wrong; the particular reason goes in the
        // detail, which is only required not to be empty.
        EXPECT_EQ(read.Message(), "O histórico da partida está danificado.");
        EXPECT_FALSE(read.Detail().empty());
    }
}

}  // namespace

// Killed with SIGKILL at any moment of a match with undos (at random, inside a write, and between the save
// and the journal write), the next start always resumes the match, every balance is the sum of its ledger
// list, and the journal holds every saved record in a movement that is not undone.
TEST_F(MatchJournalStorageTest, AKillAtAnyMomentOfAMatchWithUndosLeavesAResumableWholeMatch) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "processes cannot be forked under node";
#endif
    // One step of the scripted match: a movement of the table or an undo of the newest one.
    auto step = [&](std::mt19937& random) {
        // All draws are made before the branch, even when an undo won't use them. The second
        // player is one or two seats on, modulo 3, so it never equals the first: a = 2 with an odd
        // draw gives (2 + 1 + 1) % 3 = 1. Values are multiples of 50 from 50 to 2000.
        const int a = static_cast<int>(random() % 3);
        const int b = (a + 1 + static_cast<int>(random() % 2)) % 3;
        const std::int64_t value = 50 * static_cast<std::int64_t>(1 + random() % 40);
        const MatchJournal::Entry* undoable = MatchJournal::Undoable();
        // Two of the six outcomes ask for an undo; when nothing can be undone they fall through to
        // a payment, so every step changes the match.
        switch (random() % 6) {
            case 0:
            case 1:
                if (undoable != nullptr) {
                    MatchJournal::Undo(undoable->number);
                    return;
                }
                [[fallthrough]];
            case 2: PayBank(a, value); return;
            case 3:
                P(a)->money += value;
                Ledger::Append(P(a), Type::ReceiveBank, value);
                MatchJournal::RecordReceiveBank(*P(a), value);
                return;
            case 4:
                P(a)->money -= value;
                P(b)->money += value;
                Ledger::RecordTransfer(P(a), P(b), value);
                MatchJournal::RecordTransfer(*P(a), *P(b), value);
                return;
            default: {
                // Must be a copy taken before the reset, since ResetLife replaces this list and
                // the journal entry needs the old one.
                const auto replaced = MyUtil::transactions[static_cast<std::size_t>(P(a)->id)];
                Ledger::ResetLife(P(a), 10000);
                MatchJournal::RecordResetLife(*P(a), replaced);
                return;
            }
        }
    };
    // Builds the model from the same global state and writes just the saved game, leaving the
    // journal file one movement behind.
    auto saveOnly = [] {
        game::SaveDataModel model;
        model.players = ManagerStorage::CastToListPlayerModel(MyUtil::players);
        model.transactions = ManagerStorage::CastToTransactionModel(MyUtil::transactions);
        model.playWithCards = MyUtil::playWithCards;
        return ManagerStorage::WriteSaveFile(ManagerStorage::SavedGamePath(), model);
    };
    // A long match makes each write take a while, so that kills land inside writes.
    std::mt19937 warmUp(20270102);
    // The fixed seed makes the same long history on each run.
    for (int n = 0; n < 300; ++n) step(warmUp);
    ASSERT_TRUE(storage->SaveGame());
    const auto started = std::chrono::steady_clock::now();
    // The second save is the one timed; its length sets the range of the random waits below.
    ASSERT_TRUE(storage->SaveGame());
    const auto save = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    // Counts rounds that left a half-written file, while the next counter adds up undone entries
    // seen after each load. Both prove at the end that the test met the situations it is about.
    int interrupted = 0;
    std::size_t undos = 0;
    // The rounds cycle through three ways to die, six of each. They build on one another: each
    // child inherits by fork the match the parent loaded after the previous kill.
    for (int round = 0; round < 18; ++round) {
        SCOPED_TRACE(round);
        const std::mt19937::result_type seed = 7100U + static_cast<unsigned>(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: it kills itself or loops until killed, so it can't
        // run the checks or the fixture's teardown on the shared folder.
        if (child == 0) {
            std::mt19937 random(seed);
            if (round % 3 == 2) {
                // A few saved steps, then one whose save is written and whose journal is not.
                for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                    step(random);
                    (void)storage->SaveGame();
                }
                step(random);
                (void)saveOnly();
                // SIGKILL can't be caught and runs no cleanup, so the folder stays exactly as the
                // save left it.
                raise(SIGKILL);
            }
            for (;;) {
                step(random);
                (void)storage->SaveGame();
            }
        }
        if (round % 3 == 0) {
            // At a random moment of about six saves.
            std::mt19937 wait(seed);
            // Adding 1 includes the upper end and avoids a modulo by zero if the save measured 0
            // microseconds. With a save of 2000, the wait is between 0 and 12000.
            std::this_thread::sleep_for(std::chrono::microseconds(wait() % (6 * save.count() + 1)));
        } else if (round % 3 == 1) {
            // The moment a temporary file is seen: inside a write of the save or of the journal.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            bool seen = false;
            while (!seen && std::chrono::steady_clock::now() < giveUp)
                for (const std::string& name : FileSystem::ListFolder(folder.path))
                    seen = seen || FileSystem::IsTemporaryName(name);
        }
        if (round % 3 != 2) kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing writes to the folder while the
        // parent cleans and loads it. Death by a signal is then required, because a normal exit
        // would mean the child left its loop.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        interrupted += FileSystem::RemoveInterruptedWrites(folder.path).empty() ? 0 : 1;

        // The next start.
        MyUtil::Reset();
        ASSERT_TRUE(storage->LoadGame());
        ASSERT_EQ(MyUtil::players.size(), 3u);
        for (const auto& player : MyUtil::players) {
            std::int64_t sum = 0;
            // The ledger stores amounts without direction; the first character of the sign text
            // tells which ones to subtract. An opening 10000 and a payment of 500 must give a
            // balance of 9500.
            for (const auto& record : MyUtil::transactions.at(static_cast<std::size_t>(player->id)))
                sum += Ledger::Sign(record.transactionType)[0] == '-' ? -record.valuePrice : record.valuePrice;
            EXPECT_EQ(player->money, sum) << player->name;
        }
        // Keyed by list and position. Entries are walked from oldest to newest, so when a position
        // is used again, as after a reset, the newer record replaces the older one.
        std::map<std::pair<std::int32_t, std::int32_t>, MatchJournal::LedgerRecord> journaled;
        for (const auto& entry : MatchJournal::journal.entries) {
            undos += entry.undone ? 1 : 0;
            // An undone movement's records are no longer in the ledger, so they must not count as
            // covering a position.
            if (entry.undone) continue;
            for (const auto& record : entry.records) journaled[{record.list, record.position}] = record;
        }
        // Checks one direction only: each saved record must be journaled. The journal may hold
        // more, such as records of lists that a reset replaced.
        for (std::size_t list = 0; list < MyUtil::transactions.size(); ++list)
            for (std::size_t position = 0; position < MyUtil::transactions[list].size(); ++position) {
                const auto list32 = static_cast<std::int32_t>(list);
                const auto position32 = static_cast<std::int32_t>(position);
                auto found = journaled.find({list32, position32});
                // Has to be fatal, because the next check dereferences the iterator.
                ASSERT_NE(found, journaled.end()) << "list " << list << " position " << position;
                EXPECT_EQ(found->second,
                          MatchJournal::RecordOf(MyUtil::transactions[list][position], list32, position32));
            }
        // The journal read back is the one the start wrote or keeps: the next start finds the same.
        const MatchJournal::Contents resumed = MatchJournal::journal;
        Restart();
        EXPECT_EQ(MatchJournal::journal, resumed);
    }
    RecordProperty("killsInsideAWrite", interrupted);
    // Without a single kill inside a write, the rounds would pass without having tested recovery
    // from one.
    EXPECT_GT(interrupted, 0);
    EXPECT_GT(undos, 0u);
}
