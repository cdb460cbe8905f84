#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

class MatchJournalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::time::Clock::Main().Reset();
        MyUtil::Reset();
        SceneTree::SetCurrent(&tree);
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
            MyUtil::players.push_back(std::make_shared<Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                               MyUtil::GetDisabledColorByEnum(c), c));
        }
        Ledger::Open(10000);
        ASSERT_TRUE(storage->SaveGame());
    }
    void TearDown() override {
        SceneTree::SetCurrent(nullptr);
        MyUtil::Reset();
    }

    std::shared_ptr<Player>& P(int i) { return MyUtil::players[static_cast<std::size_t>(i)]; }
    void PayBank(int i, std::int64_t v) {
        P(i)->money -= v;
        Ledger::Append(P(i), Type::PayBank, v);
        MatchJournal::RecordPayBank(*P(i), v);
    }
    // A new process: nothing in memory.
    void Restart() {
        MyUtil::Reset();
        ASSERT_TRUE(storage->LoadGame());
    }
    std::vector<std::string> Names(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& name : FileSystem::ListFolder(folder.path))
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }

    storage_test::TestFolder folder;
    SceneTree tree;
    ManagerStorage* storage = nullptr;
};

TEST_F(MatchJournalStorageTest, TheJournalIsSavedBesideTheMatchAndComesBackWithIt) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(FileSystem::Exists(folder.File("matchJournal.json")));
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
    auto writeOldJournal = [&] {
        std::ofstream(folder.File("matchJournal.json"), std::ios::binary | std::ios::trunc) << journalBefore;
    };

    // A movement saved, the journal still the one before it.
    PayBank(1, 700);
    ASSERT_TRUE(storage->SaveGame());
    writeOldJournal();
    Restart();
    const auto& last = MatchJournal::journal.entries.back();
    EXPECT_EQ(last.kind, Kind::Ledger);
    ASSERT_EQ(last.records.size(), 1u);
    EXPECT_EQ(last.records[0].value, 700);
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    // The reconciled journal was written: the next start finds it matching.
    const MatchJournal::Contents reconciled = MatchJournal::journal;
    Restart();
    EXPECT_EQ(MatchJournal::journal, reconciled);

    // An undo saved, its journal not.
    PayBank(2, 50);
    ASSERT_TRUE(storage->SaveGame());
    const std::string journalWithPayment = MatchJournalFile::ToText(MatchJournal::journal);
    ASSERT_TRUE(MatchJournal::Undo(MatchJournal::journal.entries.back().number));
    ASSERT_TRUE(storage->SaveGame());
    std::ofstream(folder.File("matchJournal.json"), std::ios::binary | std::ios::trunc) << journalWithPayment;
    Restart();
    EXPECT_TRUE(MatchJournal::journal.entries.back().undone);
    EXPECT_EQ(P(2)->money, 10000);
}

TEST_F(MatchJournalStorageTest, ADamagedJournalIsKeptAsideAndTheMatchStillResumes) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    std::ofstream(folder.File("matchJournal.json"), std::ios::binary | std::ios::trunc) << "{\"format\": 1, \"entr";
    Restart();
    EXPECT_EQ(P(0)->money, 9500);
    EXPECT_EQ(Names("matchJournal.json.damaged-").size(), 1u);
    ASSERT_EQ(MatchJournal::journal.entries.size(), 1u);
    EXPECT_EQ(MatchJournal::journal.entries[0].kind, Kind::Ledger);
    EXPECT_EQ(MatchJournal::journal.entries[0].records.size(), 4u);
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
}

TEST_F(MatchJournalStorageTest, AJournalOfAnotherMatchIsKeptAsideUnmatched) {
    PayBank(0, 500);
    ASSERT_TRUE(storage->SaveGame());
    MatchJournal::Contents other = MatchJournal::journal;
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

    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(storage->QuarantineSavedGame());
    EXPECT_EQ(Names("matchJournal.json.damaged-").size(), 1u);

    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(storage->EraseGameData());
    EXPECT_FALSE(FileSystem::Exists(folder.File("matchJournal.json")));
    EXPECT_FALSE(FileSystem::Exists(folder.File("savedGameData.bkk")));
    EXPECT_TRUE(MatchJournal::journal.entries.empty());
}

TEST_F(MatchJournalStorageTest, AMovementNoFlowJournaledGetsALedgerEntryWhenSaved) {
    P(0)->money -= 5;
    Ledger::Append(P(0), Type::PayBank, 5);
    ASSERT_TRUE(storage->SaveGame());
    EXPECT_EQ(MatchJournal::journal.entries.back().kind, Kind::Ledger);
    EXPECT_EQ(MatchJournal::journal.link, MatchJournal::Current());
}

// ---- The file ----

TEST(MatchJournalFileTest, EveryFieldSurvivesTheRoundTrip) {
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
    ASSERT_TRUE(MatchJournalFile::FromText(good));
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = MatchJournalFile::FromText(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Message(), "O histórico da partida está danificado.");
        EXPECT_FALSE(read.Detail().empty());
    }
}

}  // namespace
